/*
 * Moves the program from one screen to another. changeState looks up the target and calls its
 * activate, which prepares it and checks which of its two asset groups are missing. With none
 * missing, finishSwitch completes the switch inside that call; otherwise a LoadingActivator takes
 * over and leaves and enters the screens once the groups are reported.
 */
#include "app/GameState.h"

#include "app/Application.h"
#include "app/LoadingActivator.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "core/RefPtr.h"

// The empty initializer sets every transition to null, so changeState does nothing for an id that
// was never set.
GameState::GameState(Application* app, int id) : m_app(app), m_id(id), m_transitions() {}

GameState::~GameState() = default;

void GameState::prepare(Application*, void*) {}

void GameState::setTransition(int id, GameState* target) {
    if (id < 0 || id >= kTransitionCount) {
        return;
    }
    m_transitions[id] = target;
}

GameState* GameState::getTransition(int id) const {
    return id >= 0 && id < kTransitionCount ? m_transitions[id] : nullptr;
}

void GameState::changeState(int id, void* argument) {
    GameState* const target = getTransition(id);
    if (target == nullptr) {
        return;
    }
    // A second switch while one loads would leave the old screen twice and
    // enter the new one twice.
    if (LoadingActivator::getPending() != nullptr) {
        return;
    }
    target->activate(this, argument);
    // By now the target has been entered if nothing was missing; otherwise it is still loading.
    if (m_switchListener) {
        m_switchListener(target);
    }
}

void GameState::activate(GameState* from, void* argument) {
    AssetManager* const assets = m_app->getAssetManager();
    Theme* const theme = m_app->getTheme();
    // Runs before getAssetGroup is asked, so what it sets up can still affect which group is
    // loaded.
    prepare(m_app, argument);
    AssetGroup* const themeGroup = theme != nullptr ? theme->getGroup(m_id) : nullptr;
    AssetGroup* const own = getAssetGroup();
    const bool themeMissing = themeGroup != nullptr && !themeGroup->isLoaded();
    const bool ownMissing = own != nullptr && !own->isLoaded();
    if (!themeMissing && !ownMissing) {
        finishSwitch(m_app, from, this);
        return;
    }
    const RefPtr<LoadingActivator> activator =
        RefPtr<LoadingActivator>::adopt(new LoadingActivator(m_app, from, this));
    // Both groups are added before either load is queued: the activator finishes as soon as its
    // waiting list is empty, and the loading screen takes its total when shown.
    if (themeMissing) {
        activator->addPending(themeGroup);
    }
    if (ownMissing) {
        activator->addPending(own);
    }
    activator->showLoadingScreen();
    if (themeMissing) {
        assets->loadGroupAsync(themeGroup, activator.get());
    }
    if (ownMissing) {
        assets->loadGroupAsync(own, activator.get());
    }
}

void GameState::unloadAssetGroup() {
    AssetGroup* const group = getAssetGroup();
    if (group != nullptr) {
        m_app->getAssetManager()->unloadGroup(group);
    }
}

void GameState::leaveForSwitch(Application* app, GameState* from, GameState* to) {
    if (from == nullptr) {
        return;
    }
    from->leave(app);
    // A shared group must stay, since activate has already counted it as loaded for the target.
    if (from->getAssetGroup() != to->getAssetGroup()) {
        from->unloadAssetGroup();
    }
    Theme* const theme = app->getTheme();
    if (from->getId() != to->getId() && theme != nullptr) {
        if (AssetGroup* const group = theme->getGroup(from->getId())) {
            app->getAssetManager()->unloadGroup(group);
        }
    }
}

void GameState::finishSwitch(Application* app, GameState* from, GameState* to) {
    leaveForSwitch(app, from, to);
    to->enter(app);
    app->requestRedraw();
}
