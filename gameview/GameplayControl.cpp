#include "gameview/GameplayControl.h"

#include "app/Application.h"
#include "app/KeyCodes.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "gameview/PlayCommands.h"
#include "ui/ProgramTrace.h"

namespace {

// The wheel turns in steps that come as button events; they never shoot.
bool isWheel(int buttonMask) {
    return buttonMask == 8 || buttonMask == 16;
}

} // namespace

bool GameplayControl::keyUp(Application*, int key, char, int modifiers) {
    if (key == KeyCodes::kEscape || key == KeyCodes::kLetterP) {
        m_state->pause();
    } else if (key == KeyCodes::kLetterM && (modifiers & KeyCodes::kModCtrl) != 0) {
        m_state->requestMulligan();
    }
    return false;
}

bool GameplayControl::mouseDown(Application*, int buttonMask, int) {
    if (!isWheel(buttonMask)) {
        m_game->arm();
    }
    return false;
}

bool GameplayControl::mouseUp(Application*, int buttonMask, int) {
    if (isWheel(buttonMask)) {
        return false;
    }
    const int32_t before = m_game->getShotCount();
    m_game->fire();
    // A script fires again once the cannon is loaded, which only a refused
    // release tells it.
    if (m_game->getShotCount() != before) {
        ProgramTrace::write("shot", m_game->getShotCount());
    } else {
        ProgramTrace::write("no shot");
    }
    return false;
}

bool GameplayControl::mouseMove(Application* app, int, int, int dx, int) {
    m_game->aim(static_cast<float>(dx) * kAimFactor);
    // Only the cannon and the aiming line move.
    app->requestChangedRedraw();
    return true;
}

void GameplayControl::focusChanged(Application*, bool gained) {
    if (!gained) {
        m_state->pause();
    }
}
