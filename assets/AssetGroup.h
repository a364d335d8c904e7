#pragma once

#include "core/Asset.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

class AssetManager;

// One path of a group, in the order it was added. The asset is set by the loader thread while
// the group loads (null when its load failed) and cleared again when the group is unloaded.
struct AssetEntry {
    String m_path;
    int32_t m_id = 0;
    RefPtr<Asset> m_asset;
    // A file of the user's, opened directly; otherwise a member of the asset package.
    bool m_external = false;
};

// Paths that are loaded and unloaded together: a screen's pictures, the theme's slots of one
// screen, a preferences page's previews. Owned by whoever made it with AssetManager::newGroup;
// main thread only.
//
// A group is idle, queued (from AssetManager::loadGroupAsync until its done item is delivered;
// the loader thread reads and writes its entries meanwhile) or loaded. Changing or deleting a
// group that is queued, and changing one that is loaded, is a precondition failure. Deleting
// a loaded group unloads it first.
class AssetGroup {
public:
    enum State { kIdle, kQueued, kLoaded };
    typedef std::list<AssetEntry>::iterator iterator;

    explicit AssetGroup(AssetManager* manager);
    ~AssetGroup();
    AssetGroup(const AssetGroup&) = delete;
    AssetGroup& operator=(const AssetGroup&) = delete;

    // Appends the path and returns its id (the same id for the same path in every group).
    int add(const String& path, bool external);
    // Removes the first entry of exactly this path, if any; its id stays valid.
    void remove(const String& path);

    AssetManager* getManager() const { return m_manager; }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }

    State getState() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool isLoaded() const { return m_state == kLoaded; }
    // true: loaded; false: idle.
    void setLoaded(bool loaded) { m_state = loaded ? kLoaded : kIdle; }
    bool isUnloadPending() const { return m_unloadPending; }
    void setUnloadPending(bool pending) { m_unloadPending = pending; }
    // Given up by its owner while queued (AssetManager::abandonGroup): the manager deletes it.
    bool isAbandoned() const { return m_abandoned; }
    void setAbandoned() { m_abandoned = true; }
    // Given up by its owner while queued (AssetManager::retire): its handler is still told,
    // and the manager deletes it once the delivery that ends its load is over.
    bool isRetired() const { return m_retired; }
    void setRetired() { m_retired = true; }

private:
    void requireChangeable(const char* what) const;

    AssetManager* m_manager;
    std::list<AssetEntry> m_entries;
    State m_state = kIdle;
    bool m_unloadPending = false;
    bool m_abandoned = false;
    bool m_retired = false;
};

// Gives a group up: a queued one is retired through its manager, any other deleted at once
// (which unloads a loaded one). Null does nothing.
struct AssetGroupRetirer {
    void operator()(AssetGroup* group) const;
};

// An owned group that its owner gives up through AssetGroupRetirer, so that a load still
// queued never outlives its group.
using AssetGroupPtr = std::unique_ptr<AssetGroup, AssetGroupRetirer>;
