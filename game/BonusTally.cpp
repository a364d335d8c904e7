#include "game/BonusTally.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "core/Color.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <cstdio>

namespace {

constexpr int kPanelImage = 109;
constexpr int kClearSound = 149;
constexpr int kClearSoundAlt = 163;
constexpr int kBonusSound = 150;
constexpr int kBonusSoundAlt = 164;

constexpr uint32_t kClearMs = 1501;
constexpr uint32_t kShotsMs = 3001;
constexpr uint32_t kBonusMs = 4501;
constexpr uint32_t kEndMs = 8001;

} // namespace

BonusTally::BonusTally(Application* app, GameHost* host, Game* game) : m_host(host), m_game(game) {
    Graphics* graphics = app->getGraphics();
    if (graphics != nullptr) {
        m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 24));
    }
}

void BonusTally::update(Application* app, uint32_t milliseconds) {
    m_lastMs = milliseconds;
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    if (m_clearBonus < 0 && (m_skipSteps != 0 || milliseconds >= kClearMs)) {
        m_clearBonus = kClearBonus;
        m_game->addScore(kClearBonus);
        app->requestRedraw();
        m_game->playSound(kClearSound, kClearSoundAlt, origin);
    }
    if (m_shots < 0 && (m_skipSteps != 0 || milliseconds >= kShotsMs)) {
        m_shots = m_game->getShotCount();
        app->requestRedraw();
    }
    if (m_shotBonus < 0 && (m_skipSteps != 0 || milliseconds >= kBonusMs)) {
        m_shotBonus = m_game->getShotBonus();
        m_game->addScore(m_shotBonus);
        app->requestRedraw();
        m_game->playSound(kBonusSound, kBonusSoundAlt, origin);
    }
    if (m_finish != 0 || milliseconds >= kEndMs) {
        // The host may leave the screen and delete the game inside its call.
        const RefPtr<BonusTally> keep(this);
        detach(app);
        app->requestRedraw();
        m_host->levelDone();
    }
}

bool BonusTally::draw(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    Image* panel = theme != nullptr ? theme->getImage(kPanelImage) : nullptr;
    if (panel == nullptr) {
        return false;
    }
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color yellow(1.0f, 1.0f, 0.0f, 1.0f);
    graphics->pushMatrix();
    graphics->translate(Vector3(
        static_cast<float>(graphics->getLogicalWidth() / 2 - panel->getWidth() / 2),
        static_cast<float>(graphics->getLogicalHeight() / 2 - panel->getHeight() / 2), 0.0f));
    graphics->drawImage(panel, Vector3(0.0f, 0.0f, 0.0f), 0, white);
    const int32_t values[3] = {m_clearBonus, m_shots, m_shotBonus};
    const float rows[3] = {145.0f, 200.0f, 265.0f};
    for (int i = 0; i < 3; ++i) {
        if (values[i] < 0 || m_font.get() == nullptr) {
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[i]);
        graphics->pushMatrix();
        graphics->translate(Vector3(338.0f, rows[i], 0.0f));
        graphics->drawText(String(text), m_font.get(), yellow, Vector3(0.0f, 0.0f, 0.0f));
        graphics->popMatrix();
    }
    graphics->popMatrix();
    return false;
}

void BonusTally::buttonReleased(Application* app) {
    if (m_skipSteps == 0) {
        m_skipSteps = 1;
    } else {
        m_finish = 1;
    }
    app->requestRedraw();
}

void BonusTally::detach(Application* app) {
    app->removeDrawHandler(this);
    app->removeUpdateHandler(this);
    app->removeInputHandler(this);
}

bool BonusTally::keyDown(Application*, int, char, int) {
    return true;
}

bool BonusTally::keyUp(Application* app, int, char, int) {
    buttonReleased(app);
    return true;
}

bool BonusTally::mouseDown(Application*, int, int) {
    return true;
}

bool BonusTally::mouseUp(Application* app, int, int) {
    buttonReleased(app);
    return true;
}

bool BonusTally::mouseMove(Application*, int, int, int, int) {
    return true;
}
