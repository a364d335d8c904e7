#pragma once
// Armageddon's clock: while it is on the update list it adds danger for the
// time that passes, faster the more shots the level has fired, and asks for
// a redraw of the moving meter at most every 50 ms. Taken off and put back
// (a pause), its own clock restarts, and the time in between adds nothing.
// The game is not owned: the rules take the timer off before the level's
// game goes.

#include "app/UpdateHandler.h"

#include <cstdint>

class Game;

class DangerTimer : public UpdateHandler {
public:
    static constexpr uint32_t kRedrawMs = 50;

    // rate: danger per second with no shots fired; divisor: the shots that
    // add one more rate to it (never 0).
    DangerTimer(Game* game, float rate, int32_t divisor);

    // The danger ms milliseconds add with shots fired, in single precision
    // exactly as the timer adds it.
    static float increment(uint32_t ms, int32_t shots, int32_t divisor, float rate);

    // now: milliseconds since the timer was put on the list.
    void update(Application* app, uint32_t now) override;

private:
    Game* m_game;
    float m_rate;
    int32_t m_divisor;
    uint32_t m_last = 0;
    uint32_t m_lastRedraw = 0;
};
