#pragma once
// The loss sequence: the pieces turn into skulls row by row from the lowest
// one up, one row every 70 ms, and five seconds later (or at the first
// release once every row has turned) the host's game-over step runs. A
// release while rows are still turning turns the rest at once. It takes
// every key and mouse event while it runs, so nothing reaches the game
// screen behind it.
//
// The services, the host and the board are not owned; the game that creates it detaches
// it when the game goes first.

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"

#include <cstdint>

class Board;
class GameHost;
class GameServices;

class Skullifier : public UpdateHandler, public InputHandler {
public:
    static constexpr uint32_t kRowMs = 70;
    static constexpr uint32_t kEndMs = 5000;

    Skullifier(GameServices* services, GameHost* host, Board* board);

    void update(Application*, uint32_t milliseconds) override;
    bool keyDown(Application*, int key, char unicode, int modifiers) override;
    bool keyUp(Application*, int key, char unicode, int modifiers) override;
    bool mouseDown(Application*, int buttonMask, int modifiers) override;
    bool mouseUp(Application*, int buttonMask, int modifiers) override;
    bool mouseMove(Application*, int x, int y, int dx, int dy) override;

    void skullifyAll();
    bool isActive() const { return m_active != 0; }
    // Leaves the update and input lists without calling the host.
    void detach();

private:
    void turnRow(int32_t row);
    void buttonReleased();

    GameServices* m_services;
    GameHost* m_host;
    Board* m_board;
    uint8_t m_active = 1;
    int32_t m_currentRow;
    int32_t m_startRow;
    uint8_t m_done = 0;
    uint32_t m_lastMs = 0;
};
