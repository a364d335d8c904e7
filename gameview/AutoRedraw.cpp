/*
 * Spaces out redraw requests by comparing the update clock with the last request.
 */
#include "gameview/AutoRedraw.h"

#include "app/Application.h"

void AutoRedraw::update(Application* app, uint32_t e) {
    // A smaller time means the clock restarted; unsigned subtraction would otherwise wrap to a
    // huge gap.
    if (m_lastRequest > e) {
        m_lastRequest = 0;
    }
    if (e - m_lastRequest <= m_interval) {
        return;
    }
    app->requestChangedRedraw();
    m_lastRequest = e;
}
