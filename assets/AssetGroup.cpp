#include "assets/AssetGroup.h"

#include "assets/AssetManager.h"
#include "core/Precondition.h"

AssetGroup::AssetGroup(AssetManager* manager) : m_manager(manager) {}

AssetGroup::~AssetGroup() {
    // The loader thread may be writing the entries of a queued group right now.
    bloopRequire(m_state != kQueued, "AssetGroup deleted while queued for loading");
    if (m_state == kLoaded) {
        m_manager->unloadGroup(this);
    }
}

void AssetGroup::requireChangeable(const char* what) const {
    bloopRequire(m_state == kIdle, what);
}

int AssetGroup::add(const String& path, bool external) {
    requireChangeable("AssetGroup::add on a group that is queued or loaded");
    AssetEntry entry;
    entry.m_path = path;
    entry.m_id = m_manager->getAssetId(path);
    entry.m_external = external;
    m_entries.push_back(entry);
    return entry.m_id;
}

void AssetGroup::remove(const String& path) {
    requireChangeable("AssetGroup::remove on a group that is queued or loaded");
    for (iterator it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->m_path == path) {
            m_entries.erase(it);
            return;
        }
    }
}

void AssetGroupRetirer::operator()(AssetGroup* group) const {
    if (group == nullptr) {
        return;
    }
    // Only a queued group needs its manager: the others may outlive it at the program's end.
    if (group->getState() == AssetGroup::kQueued) {
        group->getManager()->retire(group);
        return;
    }
    delete group;
}
