/*
 * On landing, writes one piece into up to five cells of a row inside a single board update, then
 * lets the base class finish the shot.
 */
#include "game/RowbuilderFinalizer.h"

#include "game/Board.h"
#include "game/Game.h"

RowbuilderFinalizer::RowbuilderFinalizer(Game* game, OffboardBloopDesc* piece, int32_t row,
                                         int32_t col, const BloopDesc& rowPiece)
    : CollisionFinalizer(game, piece), m_row(row), m_col(col), m_rowPiece(rowPiece) {}

void RowbuilderFinalizer::update(Application* app, uint32_t ms) {
    const RefPtr<RowbuilderFinalizer> keepAlive(this);
    if (isFinished(ms) && m_game != nullptr && !m_game->isEnded()) {
        Board* board = m_game->getBoard();
        board->beginUpdate();
        for (int32_t c = m_col - 2; c <= m_col + 2; ++c) {
            // Columns without a cell are skipped, so a landing at column 0 fills columns 0 to 2.
            const BoardCell* cell = board->cellAt(m_row, c);
            if (cell != nullptr && cell->desc.kind != BloopDesc::kSpider) {
                board->addPiece(m_row, c, m_rowPiece);
            }
        }
        board->endUpdate();
    }
    CollisionFinalizer::update(app, ms);
}
