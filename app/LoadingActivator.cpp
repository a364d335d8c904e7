/*
 * Carries one switch through its asset loads. Asset reports step the loading screen, and group
 * reports shorten the waiting list until it is empty and finish runs. g_pending is set from
 * construction until finish, cancel or destruction, and GameState::changeState refuses requests
 * meanwhile.
 */
#include "app/LoadingActivator.h"

#include <algorithm>

#include "app/Application.h"
#include "app/GameState.h"
#include "app/LoadingScreen.h"
#include "assets/AssetGroup.h"

namespace {

LoadingActivator* g_pending = nullptr;

} // namespace

LoadingActivator::LoadingActivator(Application* app, GameState* from, GameState* to)
    : m_app(app), m_from(from), m_to(to) {
    g_pending = this;
}

LoadingActivator::~LoadingActivator() {
    // An activator destroyed late must not clear the entry of a newer one.
    if (g_pending == this) {
        g_pending = nullptr;
    }
}

LoadingActivator* LoadingActivator::getPending() {
    return g_pending;
}

void LoadingActivator::addPending(AssetGroup* group) {
    m_pending.push_back(group);
    // Counts assets, not groups: groups of 3 and 5 give a total of 8.
    m_total += static_cast<int32_t>(group->size());
}

void LoadingActivator::showLoadingScreen() {
    m_screen = RefPtr<LoadingScreen>::adopt(new LoadingScreen(m_app, m_total));
    m_app->addDrawHandler(m_screen.get());
    m_app->addInputHandler(m_screen.get());
    m_app->requestRedraw();
}

void LoadingActivator::assetLoaded(AssetGroup*, int) {
    if (!m_done && m_screen) {
        m_screen->step();
    }
}

void LoadingActivator::groupLoaded(AssetGroup* group) {
    if (m_done) {
        return;
    }
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), group), m_pending.end());
    if (m_pending.empty()) {
        finish();
    }
}

void LoadingActivator::finish() {
    m_done = true;
    // Cleared before the screens are called, so a changeState made from enter is not refused.
    if (g_pending == this) {
        g_pending = nullptr;
    }
    // Held for the call: the screens' enter and leave may drop the last
    // other reference.
    const RefPtr<LoadingActivator> self(this);
    GameState::leaveForSwitch(m_app, m_from, m_to);
    takeDownScreen();
    m_to->enter(m_app);
    m_app->requestRedraw();
}

void LoadingActivator::cancel() {
    m_done = true;
    if (g_pending == this) {
        g_pending = nullptr;
    }
    takeDownScreen();
}

void LoadingActivator::takeDownScreen() {
    if (!m_screen) {
        return;
    }
    // m_screen is not reset, so getLoadingScreen still returns the screen after it has left both
    // lists.
    const RefPtr<LoadingScreen> screen = m_screen;
    m_app->removeDrawHandler(screen.get());
    m_app->removeInputHandler(screen.get());
    m_app->requestRedraw();
}
