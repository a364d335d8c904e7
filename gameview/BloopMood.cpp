/*
 * Changes the faces of random board cells at irregular intervals, doing more picks after a longer
 * wait.
 */
#include "gameview/BloopMood.h"

#include "app/Application.h"
#include "game/Board.h"

BloopMood::BloopMood(Board* board, uint32_t seed) : m_board(board) {
    m_random.seed(seed);
}

void BloopMood::update(Application* app, uint32_t e) {
    // Re-added after a pause: its clock started again at 0.
    if (m_lastChange > e) {
        m_lastChange = 0;
    }
    const uint32_t d = e - m_lastChange;
    if (d < 701 || m_board == nullptr) {
        return;
    }
    // Backdating by 0 to 599 ms randomises the next wait: with 599, only 102 ms remain until d
    // reaches 701.
    m_lastChange = e - m_random.nextInt(600);
    // At least 7, as d is at least 701. Picks may hit the same cell twice.
    const uint32_t picks = d / 100;
    const int32_t lowest = m_board->getLowestRow();
    for (uint32_t i = 0; i < picks; ++i) {
        const int32_t row =
            static_cast<int32_t>(m_random.nextInt(static_cast<uint32_t>(lowest + 1)));
        const int32_t col =
            static_cast<int32_t>(m_random.nextInt(static_cast<uint32_t>(m_board->getColumns())));
        // A position without a cell uses up its pick.
        if (BoardCell* cell = m_board->cellAt(row, col)) {
            cell->desc.frame = m_random.nextInt(11);
        }
    }
    app->requestChangedRedraw();
}
