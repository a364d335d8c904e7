/*
 * Ends a departing piece's animation by taking it off the board's listeners and the game, and
 * until then shifts its start with inserted rows.
 */
#include "game/BloopRemover.h"

#include "game/Board.h"
#include "game/Game.h"

BloopRemover::BloopRemover(Game* game, OffboardBloopDesc* piece) : BloopMover(game, piece) {}

void BloopRemover::update(Application* app, uint32_t ms) {
    const RefPtr<BloopRemover> keepAlive(this);
    BloopMover::update(app, ms);
    if (isFinished(ms) && m_game != nullptr) {
        m_game->getBoard()->removeListener(this);
        m_game->removeOffboard(m_piece.get());
    }
}

void BloopRemover::boardChanged(Board*, float insertedRows) {
    if (insertedRows == 0.0f) {
        return;
    }
    // Only the start changes; the next update derives the position from it. Two rows take a start
    // y of 100 to 228.
    Vector3 start = m_piece->getStart();
    start.y += insertedRows * Board::kCellSize;
    m_piece->setStart(start);
}
