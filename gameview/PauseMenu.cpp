#include "gameview/PauseMenu.h"

#include "app/Application.h"
#include "app/KeyCodes.h"
#include "assets/Theme.h"
#include "core/Color.h"
#include "gameview/GameplayState.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/BWPanel.h"

namespace {

constexpr int kPausedImage = 108;

} // namespace

bool PauseMenuDisplay::draw(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    Image* image = theme != nullptr ? theme->getImage(kPausedImage) : nullptr;
    if (image == nullptr) {
        return false;
    }
    const float w = static_cast<float>(graphics->getLogicalWidth());
    const float h = static_cast<float>(graphics->getLogicalHeight());
    const float iw = static_cast<float>(image->getWidth());
    const float ih = static_cast<float>(image->getHeight());
    graphics->drawImage(image, Vector3(-(w * 0.5f - iw * 0.5f), -(h * 0.5f - ih * 0.5f), 0.0f), 0,
                        Color(1.0f, 1.0f, 1.0f, 1.0f));
    return false;
}

bool PauseMenuHotkeys::keyUp(Application*, int key, char, int) {
    if (key == KeyCodes::kEscape || key == KeyCodes::kLetterP) {
        m_state->resume();
    }
    return false;
}

PauseMenu::PauseMenu(Application* app, GameplayState* state)
    : m_app(app), m_state(state), m_display(RefPtr<PauseMenuDisplay>::adopt(new PauseMenuDisplay)),
      m_hotkeys(RefPtr<PauseMenuHotkeys>::adopt(new PauseMenuHotkeys(state))),
      m_panel(RefPtr<BWPanel>::adopt(new BWPanel)) {
    // Modal: the game's own input handler behind it gets nothing while paused.
    m_panel->setModal(true);
}

PauseMenu::~PauseMenu() {
    hide();
}

void PauseMenu::show() {
    if (m_shown != 0) {
        return;
    }
    m_app->addDrawHandler(m_display.get());
    m_app->addDrawHandler(m_panel.get());
    m_app->addInputHandler(m_panel.get());
    m_app->addInputHandler(m_hotkeys.get());
    m_shown = 1;
    m_app->requestRedraw();
}

void PauseMenu::hide() {
    if (m_shown == 0) {
        return;
    }
    m_app->removeInputHandler(m_hotkeys.get());
    m_app->removeInputHandler(m_panel.get());
    m_app->removeDrawHandler(m_panel.get());
    m_app->removeDrawHandler(m_display.get());
    m_shown = 0;
    m_app->requestRedraw();
}
