/*
 * Reacts to the end of a background load. Success starts a BackgroundFader with the picture;
 * failure chooses another path and starts a new handler with the attempt number raised by one,
 * until a load succeeds or the fade starts without a picture. Both callbacks first check the visit
 * token and the failure flag.
 */
#include "gameview/BGLoadHandler.h"

#include "app/Application.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "game/GameHost.h"
#include "game/Rules.h"
#include "gameview/BackgroundFader.h"
#include "settings/Preferences.h"

#include <utility>

BGLoadHandler::BGLoadHandler(Application* app, GameHost* host, BoardView* view, int32_t assetId,
                             Rules* rules, ScreenVisit* visit, HandOver handOver, int32_t attempt)
    : m_app(app), m_host(host), m_view(view), m_assetId(assetId), m_rules(rules), m_visit(visit),
      m_handOver(std::move(handOver)), m_attempt(attempt) {}

void BGLoadHandler::startFade(Image* picture) {
    const RefPtr<BackgroundFader> fader =
        RefPtr<BackgroundFader>::adopt(new BackgroundFader(m_host, m_view, picture, m_visit.get()));
    m_app->addPlayUpdateHandler(fader.get());
}

void BGLoadHandler::groupLoaded(AssetGroup* group) {
    // After a failure the group still reports itself loaded; its replacement
    // (or the fade without a picture) has already been started.
    if (!m_visit->isAlive() || m_failed) {
        return;
    }
    startFade(group->getManager()->getImage(m_assetId));
}

void BGLoadHandler::assetLoaded(AssetGroup*, int) {}

void BGLoadHandler::assetFailed(AssetGroup* group, const String& path) {
    if (!m_visit->isAlive() || m_failed) {
        return;
    }
    // Set before anything else, so that a further failure in the same group can't start a second
    // replacement.
    m_failed = true;
    Preferences* prefs = m_app->getPreferences();
    const String levelPath = m_rules != nullptr ? m_rules->getBackgroundPath() : String();
    // The group's first entry names the picture as it was added; the reported path is used only
    // when the group is empty.
    const String failedPath = group->size() > 0 ? group->begin()->m_path : path;
    // A broken picture of the rotation leaves it for good.
    if (prefs != nullptr && !(failedPath == levelPath)) {
        prefs->removeBackground(failedPath);
    }
    if (m_attempt >= kMaxAttempts) {
        startFade(nullptr);
        return;
    }

    String next;
    bool external = false;
    // If the level has a path, a failed first attempt leads to it, a failed second to the
    // rotation, and a failed third has already ended above.
    if (!levelPath.empty() && m_attempt == 1) {
        next = levelPath;
    } else if (prefs != nullptr) {
        prefs->randomBackground(next, external);
    }
    // Neither source offered a picture, so there is nothing left to load.
    if (next.empty()) {
        startFade(nullptr);
        return;
    }
    AssetManager* manager = group->getManager();
    AssetGroup* replacement = manager->newGroup();
    const int32_t id = replacement->add(next, external);
    // Ownership passes on before loading starts; the callback is also given to the next handler,
    // which may need it for its own replacement.
    m_handOver(replacement);
    m_replacement = RefPtr<BGLoadHandler>::adopt(new BGLoadHandler(
        m_app, m_host, m_view, id, m_rules, m_visit.get(), m_handOver, m_attempt + 1));
    manager->loadGroupAsync(replacement, m_replacement.get());
}
