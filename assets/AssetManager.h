#pragma once

#include "assets/AssetGroup.h"
#include "assets/AssetLoadHandler.h"
#include "assets/FileLoader.h"
#include "assets/LoadContext.h"
#include "assets/PackageFile.h"
#include "core/Asset.h"
#include "core/HashMap.h"
#include "core/RefPtr.h"
#include "core/Semaphore.h"
#include "core/String.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>

class AssetIO;
class Graphics;
class Image;
class Sound;
class SoundPlayer;
struct SDL_Thread;

// Every image and sound of the game by path and id, loaded in groups on the one worker thread
// of the program. A group is queued with loadGroupAsync; the loader thread reads each entry
// from the asset package (or, for an external entry, from the user's disk), decodes it with
// the FileLoader registered for its extension and queues a completion. pump(), once per frame
// on the main thread, delivers the completions: only there are assets finished (texture and
// sound-buffer uploads), the table of loaded assets filled and handlers called, and only there
// do assets and handlers die.
//
// Each path has one id for the life of the program (the first path gets 1). An asset is shared
// by every loaded group that names its path and released when the last of them is unloaded.
// Owned by the application; all operations are for the main thread. The manager is also the
// LoadContext its loaders get: the resource folder it was built with, its package, and the
// renderer and sound player it was handed to make images and sounds with.
//
// Locks are semaphores used as mutexes, never nested, and never held while a handler runs or
// an asset is finished, except that the first delivery inside waitForGroup runs under waitLock
// (so a handler called from waitForGroup must not call it again: that is a precondition
// failure rather than a deadlock).
class AssetManager : private LoadContext {
public:
    // resourceFolder ends in "/" (or is empty); package paths are looked up under it. Opens
    // resourceFolder + "Bloop.bpk" (a missing or damaged package ends the program) and starts
    // the loader thread.
    explicit AssetManager(const String& resourceFolder);
    // Uses the given package (may be null: every package entry then fails) instead; for tests
    // and tools. Takes a reference.
    AssetManager(const String& resourceFolder, PackageFile* package);
    // Detached: no package and no loader thread. A queued group waits until the caller hands
    // over its entries with deliverAsset and ends it with finishGroup, each delivered as pump
    // would; waitForGroup finishes a group at once with empty entries. For screen tests.
    struct Detached {};
    AssetManager(const String& resourceFolder, Detached);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // extension without the dot, matched exactly. Only before the first group is queued.
    void registerLoader(const String& extension, FileLoader* loader);
    // What the loaders make images and sounds with (either may be null: such an asset then
    // fails to load); not owned. Only before the first group is queued.
    void setMakers(Graphics* graphics, SoundPlayer* sounds);

    // A new empty group bound to this manager; the caller owns and deletes it.
    AssetGroup* newGroup();
    // Queues an idle group; handler may be null (a failure is then fatal). The group must stay
    // alive and unchanged until its groupLoaded.
    void loadGroupAsync(AssetGroup* group, AssetLoadHandler* handler);
    // Blocks until a queued group has been read by the loader thread, then delivers it. On a
    // loaded group it only delivers what is queued.
    void waitForGroup(AssetGroup* group);
    // Releases the group's assets now, or right after its delivery when it is still queued.
    void unloadGroup(AssetGroup* group);
    // The owner gives the group up: an idle (or stopped) group is deleted now, a loaded one
    // unloaded and deleted. A queued one tells its handler nothing more from here on; what it
    // still loads is filed as usual, and its done item unloads and deletes it and drops the
    // handler, on the main thread. The caller must not touch the group again.
    void abandonGroup(AssetGroup* group);
    // The owner gives the group up but its handler goes on as before: an idle or loaded group
    // is deleted now (a loaded one unloaded first); a queued one is deleted by the first
    // delivery that finds it idle or loaded, after its handler's groupLoaded, or when a stop
    // makes it idle. The caller must not touch the group again. Null does nothing.
    void retire(AssetGroup* group);

    // The loaded asset of an id, or null (not loaded, unloaded, or another kind). No reference
    // is added: the pointer is good while a group holding it stays loaded.
    Image* getImage(int id);
    Sound* getSound(int id);

    // A new stream (count 1) over a package member, or null. Any thread.
    AssetIO* openStream(const String& path) override;
    // The resource folder followed by name, with no separator added. Any thread.
    String getResourcePath(const String& name) const override;
    // The id of a path, keyed by its resource path; a new path gets the next id.
    int getAssetId(const String& path);

    void pump();

    // Detached mode only: the next entry of a queued group arrives with asset (may be null for
    // a stand-in that only counts); its handler's assetLoaded is called.
    void deliverAsset(AssetGroup* group, Asset* asset);
    // Detached mode only: the next entry of a queued group fails to load; its handler's
    // assetFailed, then its assetLoaded, are called, as pump would.
    void deliverFailure(AssetGroup* group);
    // Detached mode only: the queued group is loaded and its handler told.
    void finishGroup(AssetGroup* group);
    // Stops and joins the loader thread after the group it is on, then delivers what it made.
    void shutdown();
    // The program's own stop at exit, when the screens that asked for groups are about to go:
    // the loader thread is joined after the entry it is reading, and nothing more is
    // delivered. Queued and half-read requests, completions and finished groups are dropped
    // without a handler call, their asset and handler references released here, and every
    // dropped group is idle again (not loaded, no unload pending), so its owner may delete
    // it. Assets of loaded groups stay. A later shutdown does nothing.
    void shutdownDiscarding();

    // The "Asset Load Error" alert for path, then exit status 1.
    [[noreturn]] void fatalAssetError(const String& path);

    // Whether the caller runs on the thread that made the manager.
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }

private:
    struct LoadRequest {
        AssetGroup* m_group = nullptr;
        RefPtr<AssetLoadHandler> m_handler;
        // Detached mode: entries handed over so far.
        int32_t m_delivered = 0;
    };
    struct LoadCompletion {
        // kShared: the group named the path before and that entry's fresh asset serves; like
        // a fresh one it is one holder from its delivery on, and it is finished only once.
        enum Status { kFresh = 0, kAlreadyLoaded = 1, kFailed = 2, kShared = 3 };
        RefPtr<Asset> m_asset;
        int32_t m_status = kFresh;
        String m_path;
        AssetGroup* m_group = nullptr;
        RefPtr<AssetLoadHandler> m_handler;
        int32_t m_countSoFar = 0;
    };
    struct LoadedAsset {
        RefPtr<Asset> m_asset;
        int32_t m_useCount = 0;
    };

    void start();
    static int loaderThreadEntry(void* manager);
    void loaderThread();
    void loadGroup(LoadRequest& request);
    RefPtr<Asset> loadEntry(const AssetEntry& entry);
    // One loaded group fewer holds the asset of id; the table lets it go at the last holder.
    void releaseHold(int id);
    void discardGroup(AssetGroup* group, const std::deque<LoadCompletion>& undelivered);
    // After a stop made the group idle: deleted when its owner gave it up.
    static void settleStopped(AssetGroup* group);
    void deliverCompletion(LoadCompletion& completion);
    void deliverDetached(AssetGroup* group, Asset* asset, bool failed);
    void deliverDone(LoadRequest& done);
    Asset* findLoaded(int id, int32_t kind);
    Image* createImage(const void* pixels, int byteCount, int width, int height,
                       int pitch) override;
    int largestImageSide() const override;
    Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                       int rate) override;

    String m_resourceFolder;
    Graphics* m_graphics = nullptr;
    SoundPlayer* m_sounds = nullptr;
    HashMap<String, RefPtr<FileLoader>> m_loaders;
    HashMap<int, LoadedAsset> m_loaded;
    std::deque<LoadRequest> m_requests;
    std::deque<LoadRequest> m_doneGroups;
    std::deque<LoadCompletion> m_completions;
    SDL_Thread* m_thread = nullptr;
    Semaphore m_workPending;
    Semaphore m_groupDone;
    Semaphore m_loadedLock;
    Semaphore m_requestLock;
    Semaphore m_completionLock;
    Semaphore m_waitLock;
    std::atomic<bool> m_quitting{false};
    // Set with quitting by shutdownDiscarding: the loader gives up its group between entries.
    std::atomic<bool> m_discarding{false};
    AssetGroup* m_waitedGroup = nullptr;
    int32_t m_nextId = 1;
    HashMap<String, int> m_ids;
    RefPtr<PackageFile> m_package;
    std::thread::id m_mainThread;
    bool m_waiting = false;
    bool m_shutDown = false;
    bool m_detached = false;
};
