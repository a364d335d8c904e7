#include "game/Skullifier.h"

#include "core/RefPtr.h"
#include "game/Board.h"
#include "game/GameHost.h"
#include "game/GameServices.h"

Skullifier::Skullifier(GameServices* services, GameHost* host, Board* board)
    : m_services(services), m_host(host), m_board(board), m_currentRow(board->getLowestRow()),
      m_startRow(board->getLowestRow() + 1) {}

void Skullifier::turnRow(int32_t row) {
    if (row < 0 || row >= m_board->getStoredRows()) {
        return;
    }
    // Only the kind: the groups and counts no longer matter once the game
    // is over.
    for (int32_t c = 0; c < m_board->getColumns(); ++c) {
        BoardCell* cell = m_board->cellAt(row, c);
        if (cell->isOccupied()) {
            cell->desc.kind = BloopDesc::kSkull;
        }
    }
}

void Skullifier::update(Application*, uint32_t milliseconds) {
    m_lastMs = milliseconds;
    // Several rows may be due in one pass after a long frame.
    while (m_active != 0 &&
           static_cast<uint32_t>(m_startRow - m_currentRow) * kRowMs < milliseconds) {
        turnRow(m_currentRow);
        m_services->requestRedraw();
        m_currentRow -= 1;
        if (m_currentRow < 0) {
            m_active = 0;
        }
    }
    if (m_done != 0 || milliseconds > kEndMs) {
        // The host may leave the screen and delete the game (and the board)
        // inside its call, so the handler is off every list first.
        const RefPtr<Skullifier> keep(this);
        detach();
        m_host->gameOver();
    }
}

void Skullifier::skullifyAll() {
    for (; m_currentRow >= 0; --m_currentRow) {
        turnRow(m_currentRow);
    }
    m_active = 0;
}

void Skullifier::buttonReleased() {
    if (m_active != 0) {
        skullifyAll();
    } else {
        m_done = 1;
    }
}

void Skullifier::detach() {
    m_services->removeUpdateHandler(this);
    m_services->removeInputHandler(this);
}

bool Skullifier::keyDown(Application*, int, char, int) {
    return true;
}

bool Skullifier::keyUp(Application*, int, char, int) {
    buttonReleased();
    m_services->requestRedraw();
    return true;
}

bool Skullifier::mouseDown(Application*, int, int) {
    return true;
}

bool Skullifier::mouseUp(Application*, int, int) {
    buttonReleased();
    m_services->requestRedraw();
    return true;
}

bool Skullifier::mouseMove(Application*, int, int, int, int) {
    return true;
}
