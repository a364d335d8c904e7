/*
 * Tests the visit before touching m_state, so a click after the visit ended never follows that
 * pointer.
 */
#include "gameview/MulliganConfirmHandler.h"

#include "app/Application.h"
#include "game/Game.h"
#include "gameview/PlayCommands.h"

void MulliganConfirmHandler::onClick(Application* app, int) {
    if (!m_visit->isAlive() || m_state->getGame() != m_game) {
        return;
    }
    m_game->mulligan();
    app->requestRedraw();
}
