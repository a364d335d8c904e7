#pragma once
// Keeps the resting pieces alive: every 102 to 701 ms it gives at least seven
// random cells of the occupied rows a new face (0 to 10). It has its own
// generator, so it never disturbs what a game number plays. The board is not
// owned.

#include "app/UpdateHandler.h"
#include "core/MersenneTwister.h"

#include <cstdint>

class Board;

class BloopMood : public UpdateHandler {
public:
    BloopMood(Board* board, uint32_t seed);
    void setBoard(Board* board) { m_board = board; }
    uint32_t getLastChange() const { return m_lastChange; }
    void update(Application* app, uint32_t milliseconds) override;

private:
    Board* m_board;
    uint32_t m_lastChange = 0;
    MersenneTwister m_random;
};
