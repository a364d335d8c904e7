/*
 * Turns passing time into danger. Each update charges the span since m_last, at a rate that grows
 * with the shots fired. Redraws are held back separately through m_lastRedraw, so danger still
 * grows on updates that ask for none.
 */
#include "game/DangerTimer.h"

#include "game/Game.h"
#include "game/GameServices.h"

DangerTimer::DangerTimer(Game* game, float rate, int32_t divisor)
    : m_game(game), m_rate(rate), m_divisor(divisor) {}

float DangerTimer::increment(uint32_t ms, int32_t shots, int32_t divisor, float rate) {
    const float seconds = static_cast<float>(ms) / 1000.0f;
    // The casts keep the fraction: 5 shots with divisor 10 give a speed of 1.5, so 2000 ms at rate
    // 4 add 12.
    const float speed = static_cast<float>(shots) / static_cast<float>(divisor) + 1.0f;
    return seconds * speed * rate;
}

void DangerTimer::update(Application*, uint32_t now) {
    // Put back on the list after a pause: the clock started again from 0.
    if (m_last > now) {
        // Without this the unsigned now - m_last would wrap round to a huge span.
        m_last = 0;
        m_lastRedraw = 0;
    }
    m_game->addDanger(increment(now - m_last, m_game->getShotCount(), m_divisor, m_rate));
    m_last = now;
    if (m_lastRedraw + kRedrawMs < now) {
        m_game->getServices()->requestRedraw();
        m_lastRedraw = now;
    }
}
