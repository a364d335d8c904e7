#pragma once
// The win sequence's count: over eight seconds it shows the clear bonus
// (1000, at 1.5 s), the shots fired (at 3 s) and the bonus for the shots left
// over (at 4.5 s), adding both bonuses to the score, then runs the host's
// level-done step. The first release shows every value not yet shown at the
// next update; a second one ends the tally. It takes every key and mouse
// event while it runs. Its panel is the game's effects' to draw (the game
// screen's BonusTallyView) from the values below.
//
// The host and the game are not owned; the game detaches the tally when it
// goes first.

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"

#include <cstdint>

class Game;
class GameHost;

class BonusTally : public UpdateHandler, public InputHandler {
public:
    static constexpr int32_t kClearBonus = 1000;

    BonusTally(GameHost* host, Game* game);

    void update(Application*, uint32_t milliseconds) override;
    bool keyDown(Application*, int key, char unicode, int modifiers) override;
    bool keyUp(Application*, int key, char unicode, int modifiers) override;
    bool mouseDown(Application*, int buttonMask, int modifiers) override;
    bool mouseUp(Application*, int buttonMask, int modifiers) override;
    bool mouseMove(Application*, int x, int y, int dx, int dy) override;

    // -1 until shown.
    int32_t getClearBonus() const { return m_clearBonus; }
    int32_t getShots() const { return m_shots; }
    int32_t getShotBonus() const { return m_shotBonus; }
    // Leaves the update and input lists and the effects without calling the host.
    void detach();
    // The program quits in the middle of the count: the bonuses not added yet
    // are added now, silently, as the count would have added them, and the
    // tally detaches. Nothing is added twice; the host is not called.
    void award();

private:
    void buttonReleased();

    GameHost* m_host;
    Game* m_game;
    int32_t m_clearBonus = -1;
    int32_t m_shots = -1;
    int32_t m_shotBonus = -1;
    uint8_t m_skipSteps = 0;
    uint8_t m_finish = 0;
    uint32_t m_lastMs = 0;
};
