#include "gameview/ScreenAssetGroups.h"

#include "app/Application.h"
#include "assets/AssetLoadHandler.h"
#include "assets/AssetManager.h"
#include "settings/Preferences.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxBackgroundAttempts = 3;

// The first background is waited for; a picture that fails only leaves an
// empty entry, which the screen then replaces.
class TolerantLoadHandler : public AssetLoadHandler {
public:
    void groupLoaded(AssetGroup*) override {}
    void assetLoaded(AssetGroup*, int) override {}
    void assetFailed(AssetGroup*, const String&) override {}
};

std::vector<String> entryPaths(AssetGroup* group) {
    std::vector<String> paths;
    for (const AssetEntry& entry : *group) {
        paths.push_back(entry.m_path);
    }
    return paths;
}

bool contains(const std::vector<String>& list, const String& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

} // namespace

ScreenAssetGroups::ScreenAssetGroups(Application* app)
    : m_app(app),
      // The group as newGroup makes it, without a call on a missing manager (the
      // screen tests' applications have none).
      m_ownGroup(new AssetGroup(app->getAssetManager())) {}

void ScreenAssetGroups::release(bool all) {
    m_group.reset();
    if (all) {
        m_ownGroup.reset();
    }
}

void ScreenAssetGroups::fillOwnGroup(const std::function<void(AssetGroup* own)>& fill) {
    dropPreviousEntries();
    const std::vector<String> before = entryPaths(m_ownGroup.get());
    fill(m_ownGroup.get());
    for (const String& path : entryPaths(m_ownGroup.get())) {
        if (!contains(before, path)) {
            m_gameEntries.push_back(path);
        }
    }
}

void ScreenAssetGroups::dropPreviousEntries() {
    // The previous game's sheets leave the group (it is unloaded by now), so
    // a piece-set file deleted since cannot fail this switch.
    if (m_ownGroup->isLoaded() || m_ownGroup->getState() == AssetGroup::kQueued) {
        return;
    }
    for (const String& path : m_gameEntries) {
        m_ownGroup->remove(path);
    }
    m_gameEntries.clear();
}

void ScreenAssetGroups::queueGroup(const String& path, bool external) {
    AssetManager* manager = m_app->getAssetManager();
    m_group.reset(manager->newGroup());
    if (!path.empty()) {
        m_group->add(path, external);
    }
    const RefPtr<AssetLoadHandler> handler =
        RefPtr<AssetLoadHandler>::adopt(new TolerantLoadHandler);
    manager->loadGroupAsync(m_group.get(), handler.get());
}

void ScreenAssetGroups::loadFirst(const String& levelPath) {
    Preferences* prefs = m_app->getPreferences();
    String path = levelPath;
    bool external = false;
    if (path.empty() && prefs != nullptr) {
        prefs->randomBackground(path, external);
    }
    queueGroup(path, external);
}

void ScreenAssetGroups::recoverFirst(const String& levelPath) {
    Preferences* prefs = m_app->getPreferences();
    AssetManager* manager = m_app->getAssetManager();
    for (int32_t attempt = 1;; ++attempt) {
        if (m_group->size() == 0 || manager->getImage(m_group->begin()->m_id) != nullptr) {
            return;
        }
        const String failed = m_group->begin()->m_path;
        if (prefs == nullptr) {
            return;
        }
        // A broken picture of the rotation leaves it for good.
        if (!(failed == levelPath)) {
            prefs->removeBackground(failed);
        }
        String path;
        bool external = false;
        if (attempt >= kMaxBackgroundAttempts || prefs->randomBackground(path, external) < 0 ||
            path.empty()) {
            // The level goes on over the flat background.
            return;
        }
        queueGroup(path, external);
        manager->waitForGroup(m_group.get());
    }
}

Image* ScreenAssetGroups::getPicture() const {
    if (m_group == nullptr || m_group->size() == 0) {
        return nullptr;
    }
    return m_app->getAssetManager()->getImage(m_group->begin()->m_id);
}

int32_t ScreenAssetGroups::startNextLevel(const String& levelPath) {
    Preferences* prefs = m_app->getPreferences();
    m_group.reset(m_app->getAssetManager()->newGroup());
    String path = levelPath;
    bool external = false;
    if (path.empty() && prefs != nullptr) {
        prefs->randomBackground(path, external);
    }
    return path.empty() ? -1 : m_group->add(path, external);
}
