/*
 * Blasts the neighbours of a Stone once its animation has ended, then drops the groups that lost
 * their hold. Pieces lost either way go into one count, which sets both score and danger. The base
 * update runs after the blast, so the shot is resolved on the changed board.
 */
#include "game/StoneFinalizer.h"

#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameEffects.h"
#include "game/Scoring.h"

#include <vector>

StoneFinalizer::StoneFinalizer(Game* game, OffboardBloopDesc* piece, int32_t row, int32_t col)
    : CollisionFinalizer(game, piece), m_row(row), m_col(col) {
    piece->setFrame(3);
}

void StoneFinalizer::update(Application* app, uint32_t ms) {
    // Keeps this object valid to the end of the call, even if the base update lets go of the last
    // other reference.
    const RefPtr<StoneFinalizer> keepAlive(this);
    if (isFinished(ms) && m_game != nullptr && !m_game->isEnded()) {
        explode();
    }
    CollisionFinalizer::update(app, ms);
}

void StoneFinalizer::explode() {
    Board* board = m_game->getBoard();
    // Rocks and smoke where the Stone stood; they only draw on the cosmetic
    // generator.
    if (GameEffects* effects = m_game->getEffects()) {
        effects->burst(GameEffects::Burst::kStoneBlast, board->cellCentre(m_row, m_col), kWhite);
    }
    BoardCell* around[6];
    board->neighbours(m_row, m_col, around, 0);
    board->beginUpdate();

    int32_t count = 0;
    std::vector<CellCoord> knocked;
    for (BoardCell* cell : around) {
        if (cell == nullptr || !cell->isOccupied() || cell->desc.kind == BloopDesc::kSpider) {
            continue;
        }
        const CellCoord coord(cell->row, cell->col);
        knocked.push_back(coord);
        // The falling piece is made from the cell's description, so this comes before the cell is
        // emptied.
        m_game->spawnDrop(cell->desc, board->cellCentre(coord.row, coord.col));
        board->removePiece(coord);
        ++count;
    }

    board->clearVisited();
    Board::GroupList adjacent;
    for (const CellCoord& coord : knocked) {
        board->adjacentGroupsOfCell(adjacent, coord.row, coord.col);
    }
    Board::GroupList loose;
    for (BloopGroup* group : adjacent) {
        board->connectedGroups(loose, group);
    }
    loose.insert(loose.end(), adjacent.begin(), adjacent.end());

    board->detachFloating(loose);
    for (BloopGroup* group : loose) {
        if (group->getKind() == BloopDesc::kSpider) {
            continue;
        }
        // The kind is read while the group is still on the board, because colourGone needs it
        // after the removal.
        const uint8_t kind = group->getKind();
        count += group->size();
        m_game->dropGroup(group);
        board->removeGroup(group);
        m_game->colourGone(kind);
    }

    // Maps the column to a stereo position: with 8 columns, column 0 gives -1 and column 4 gives
    // 0.
    const float pan =
        static_cast<float>(m_col) / static_cast<float>(board->getColumns()) * 2.0f - 1.0f;
    m_game->playSound(kSoundStoneExplode, kNoAlternateSound, Vector3(pan, 0.0f, 0.0f));
    // Three neighbours knocked off and a loose group of two score as one drop of 5.
    m_game->addScore(dropScore(count));
    m_game->addDanger(static_cast<float>(dropDanger(count) + 1));
    board->endUpdate();
}
