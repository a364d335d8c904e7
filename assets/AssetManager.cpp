#include "assets/AssetManager.h"

#include "assets/FileAssetIO.h"
#include "core/AssetIO.h"
#include "core/FatalAlert.h"
#include "core/Precondition.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "sound/Sound.h"
#include "sound/SoundPlayer.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <iterator>
#include <new>
#include <vector>

AssetManager::AssetManager(const String& resourceFolder)
    : m_resourceFolder(resourceFolder), m_workPending(0), m_groupDone(0), m_loadedLock(1),
      m_requestLock(1), m_completionLock(1), m_waitLock(1),
      m_mainThread(std::this_thread::get_id()) {
    m_package = RefPtr<PackageFile>::adopt(new PackageFile(getResourcePath("Bloop.bpk")));
    start();
}

AssetManager::AssetManager(const String& resourceFolder, PackageFile* package)
    : m_resourceFolder(resourceFolder), m_workPending(0), m_groupDone(0), m_loadedLock(1),
      m_requestLock(1), m_completionLock(1), m_waitLock(1), m_package(package),
      m_mainThread(std::this_thread::get_id()) {
    start();
}

AssetManager::AssetManager(const String& resourceFolder, Detached)
    : m_resourceFolder(resourceFolder), m_workPending(0), m_groupDone(0), m_loadedLock(1),
      m_requestLock(1), m_completionLock(1), m_waitLock(1),
      m_mainThread(std::this_thread::get_id()), m_detached(true) {}

AssetManager::~AssetManager() {
    if (!m_shutDown) {
        shutdown();
    }
}

void AssetManager::start() {
    m_thread = SDL_CreateThread(loaderThreadEntry, this);
    bloopRequire(m_thread != nullptr, "the asset loader thread could not be started");
}

int AssetManager::loaderThreadEntry(void* manager) {
    static_cast<AssetManager*>(manager)->loaderThread();
    return 0;
}

void AssetManager::registerLoader(const String& extension, FileLoader* loader) {
    m_loaders[extension] = loader;
}

void AssetManager::setMakers(Graphics* graphics, SoundPlayer* sounds) {
    m_graphics = graphics;
    m_sounds = sounds;
}

AssetGroup* AssetManager::newGroup() {
    return new AssetGroup(this);
}

void AssetManager::loadGroupAsync(AssetGroup* group, AssetLoadHandler* handler) {
    // A second queueing would count every shared asset twice.
    bloopRequire(group->getState() == AssetGroup::kIdle,
                 "AssetManager::loadGroupAsync on a group that is queued or loaded");
    group->setUnloadPending(false);
    group->setState(AssetGroup::kQueued);
    LoadRequest request;
    request.m_group = group;
    request.m_handler = handler;
    m_requestLock.wait();
    m_requests.push_back(std::move(request));
    m_requestLock.post();
    if (!m_detached) {
        m_workPending.post();
    }
}

void AssetManager::waitForGroup(AssetGroup* group) {
    bloopRequire(group->getState() != AssetGroup::kIdle,
                 "AssetManager::waitForGroup on a group that was never queued");
    bloopRequire(!m_waiting, "AssetManager::waitForGroup called from a handler it delivers");
    if (m_detached) {
        if (group->getState() == AssetGroup::kQueued) {
            finishGroup(group);
        }
        return;
    }
    m_waiting = true;
    // waitLock spans the first delivery and the setting of waitedGroup, so the loader thread's
    // wake-up for this group cannot fall between the two.
    m_waitLock.wait();
    pump();
    // Delivered, not just loaded: a group whose unload was pending is idle again right after
    // its delivery, and no wake-up will follow.
    if (group->getState() != AssetGroup::kQueued) {
        m_waitLock.post();
    } else {
        m_waitedGroup = group;
        m_waitLock.post();
        m_groupDone.wait();
    }
    pump();
    m_waiting = false;
}

void AssetManager::unloadGroup(AssetGroup* group) {
    assert(isMainThread());
    if (!group->isLoaded()) {
        group->setUnloadPending(true);
        return;
    }
    for (AssetEntry& entry : *group) {
        RefPtr<Asset> asset;
        asset.swap(entry.m_asset);
        if (asset) {
            releaseHold(entry.m_id);
        }
        // The local reference goes outside the lock: the asset may die here.
    }
    group->setLoaded(false);
}

void AssetManager::releaseHold(int id) {
    RefPtr<Asset> last;
    m_loadedLock.wait();
    LoadedAsset* loaded = m_loaded.find(id);
    if (loaded != nullptr && --loaded->m_useCount <= 0) {
        last.swap(loaded->m_asset);
        m_loaded.erase(id);
    }
    m_loadedLock.post();
}

Asset* AssetManager::findLoaded(int id, int32_t kind) {
    m_loadedLock.wait();
    const LoadedAsset* loaded = m_loaded.find(id);
    Asset* const asset = loaded != nullptr ? loaded->m_asset.get() : nullptr;
    m_loadedLock.post();
    return asset != nullptr && asset->getKind() == kind ? asset : nullptr;
}

Image* AssetManager::getImage(int id) {
    return static_cast<Image*>(findLoaded(id, Asset::kKindImage));
}

Sound* AssetManager::getSound(int id) {
    return static_cast<Sound*>(findLoaded(id, Asset::kKindSound));
}

AssetIO* AssetManager::openStream(const String& path) {
    return m_package ? m_package->open(path) : nullptr;
}

String AssetManager::getResourcePath(const String& name) const {
    return m_resourceFolder + name;
}

Image* AssetManager::createImage(const void* pixels, int byteCount, int width, int height,
                                 int pitch) {
    return m_graphics != nullptr ? m_graphics->createImage(pixels, byteCount, width, height, pitch)
                                 : nullptr;
}

int AssetManager::largestImageSide() const {
    return m_graphics != nullptr ? m_graphics->getLargestImageSide() : 0;
}

Sound* AssetManager::createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                                 int rate) {
    return m_sounds != nullptr ? m_sounds->createSound(std::move(pcm), byteCount, channels, rate)
                               : nullptr;
}

int AssetManager::getAssetId(const String& path) {
    const String key = getResourcePath(path);
    if (const int* id = m_ids.find(key)) {
        return *id;
    }
    const int id = m_nextId++;
    m_ids[key] = id;
    return id;
}

void AssetManager::abandonGroup(AssetGroup* group) {
    assert(isMainThread());
    if (group->getState() != AssetGroup::kQueued) {
        // Its destructor unloads a loaded group.
        delete group;
        return;
    }
    group->setAbandoned();
}

void AssetManager::retire(AssetGroup* group) {
    assert(isMainThread());
    if (group == nullptr) {
        return;
    }
    if (group->getState() != AssetGroup::kQueued) {
        delete group;
        return;
    }
    group->setRetired();
}

void AssetManager::pump() {
    assert(isMainThread());
    // A group's completions are queued before its done item, and every completion waiting is
    // delivered before the next done item is taken: a done item taken while the loader queues
    // the next group's completions would otherwise reach that group's handler (and end an
    // abandoned group) ahead of its own entries.
    m_completionLock.wait();
    for (;;) {
        if (!m_completions.empty()) {
            LoadCompletion completion = std::move(m_completions.front());
            m_completions.pop_front();
            m_completionLock.post();
            deliverCompletion(completion);
            // The completion's asset and handler references go here, on the main thread.
            completion = LoadCompletion();
        } else if (!m_doneGroups.empty()) {
            LoadRequest done = std::move(m_doneGroups.front());
            m_doneGroups.pop_front();
            m_completionLock.post();
            deliverDone(done);
            done = LoadRequest();
        } else {
            break;
        }
        m_completionLock.wait();
    }
    m_completionLock.post();
}

void AssetManager::deliverCompletion(LoadCompletion& completion) {
    // An abandoned group files what it loaded, so that its unload gives back what it holds,
    // and tells nobody.
    const bool told = !completion.m_group->isAbandoned();
    if (completion.m_status == LoadCompletion::kFailed) {
        if (told && completion.m_handler) {
            completion.m_handler->assetFailed(completion.m_group, completion.m_path);
        } else if (told) {
            fatalAssetError(completion.m_path);
        }
    } else if (completion.m_status == LoadCompletion::kFresh ||
               completion.m_status == LoadCompletion::kShared) {
        if (completion.m_status == LoadCompletion::kFresh) {
            completion.m_asset->finishLoad();
        }
        m_loadedLock.wait();
        // Two entries of one path can both load fresh before either is delivered; each
        // delivery is one holder, so the first unload cannot drop an asset still held.
        LoadedAsset& loaded = m_loaded[completion.m_asset->getId()];
        if (!loaded.m_asset) {
            loaded.m_asset = completion.m_asset;
        }
        ++loaded.m_useCount;
        m_loadedLock.post();
    }
    if (told && completion.m_handler) {
        completion.m_handler->assetLoaded(completion.m_group, completion.m_countSoFar);
    }
}

void AssetManager::deliverDone(LoadRequest& done) {
    AssetGroup* const group = done.m_group;
    group->setLoaded(true);
    if (group->isAbandoned()) {
        unloadGroup(group);
        delete group;
        return;
    }
    if (done.m_handler) {
        done.m_handler->groupLoaded(group);
    }
    if (group->isUnloadPending()) {
        group->setUnloadPending(false);
        unloadGroup(group);
    }
    if (group->isRetired()) {
        delete group;
    }
}

void AssetManager::settleStopped(AssetGroup* group) {
    if (group->isAbandoned() || group->isRetired()) {
        delete group;
    }
}

void AssetManager::deliverAsset(AssetGroup* group, Asset* asset) {
    bloopRequire(m_detached, "AssetManager::deliverAsset needs a detached manager");
    deliverDetached(group, asset, false);
}

void AssetManager::deliverFailure(AssetGroup* group) {
    bloopRequire(m_detached, "AssetManager::deliverFailure needs a detached manager");
    deliverDetached(group, nullptr, true);
}

void AssetManager::deliverDetached(AssetGroup* group, Asset* asset, bool failed) {
    RefPtr<AssetLoadHandler> handler;
    int32_t count = 0;
    String path;
    for (LoadRequest& request : m_requests) {
        if (request.m_group != group) {
            continue;
        }
        bloopRequire(static_cast<size_t>(request.m_delivered) < group->size(),
                     "AssetManager::deliverAsset past the end of the group");
        auto entry = group->begin();
        std::advance(entry, request.m_delivered);
        entry->m_asset = asset;
        path = entry->m_path;
        if (asset != nullptr) {
            asset->setId(entry->m_id);
            LoadedAsset& loaded = m_loaded[entry->m_id];
            if (!loaded.m_asset) {
                loaded.m_asset = asset;
            }
            ++loaded.m_useCount;
        }
        count = ++request.m_delivered;
        if (!group->isAbandoned()) {
            handler = request.m_handler;
        }
        break;
    }
    bloopRequire(count > 0, "AssetManager::deliverAsset on a group that is not queued");
    if (failed && handler) {
        handler->assetFailed(group, path);
    } else if (failed && !group->isAbandoned()) {
        fatalAssetError(path);
    }
    if (handler) {
        handler->assetLoaded(group, count);
    }
}

void AssetManager::finishGroup(AssetGroup* group) {
    bloopRequire(m_detached, "AssetManager::finishGroup needs a detached manager");
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (it->m_group == group) {
            m_completionLock.wait();
            m_doneGroups.push_back(std::move(*it));
            m_completionLock.post();
            m_requests.erase(it);
            pump();
            return;
        }
    }
    preconditionFailed("AssetManager::finishGroup on a group that is not queued");
}

void AssetManager::shutdown() {
    // The application's destructor stops the loader again after the program's own stop.
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    if (m_detached) {
        pump();
        std::deque<LoadRequest> dropped;
        dropped.swap(m_requests);
        for (LoadRequest& request : dropped) {
            request.m_group->setState(AssetGroup::kIdle);
            settleStopped(request.m_group);
        }
        return;
    }
    m_quitting = true;
    m_workPending.post();
    SDL_WaitThread(m_thread, nullptr);
    m_thread = nullptr;
    pump();
    // Requests that never started go now, on this thread; their groups become idle again so
    // their owners can delete them.
    m_requestLock.wait();
    std::deque<LoadRequest> dropped;
    dropped.swap(m_requests);
    m_requestLock.post();
    for (LoadRequest& request : dropped) {
        request.m_group->setState(AssetGroup::kIdle);
        settleStopped(request.m_group);
    }
}

void AssetManager::shutdownDiscarding() {
    assert(isMainThread());
    m_shutDown = true;
    if (m_thread != nullptr) {
        m_discarding = true;
        m_quitting = true;
        m_workPending.post();
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
    // From here on this is the only thread; the locks are taken for form only.
    std::deque<LoadRequest> requests;
    std::deque<LoadRequest> done;
    std::deque<LoadCompletion> completions;
    m_requestLock.wait();
    requests.swap(m_requests);
    m_requestLock.post();
    m_completionLock.wait();
    done.swap(m_doneGroups);
    completions.swap(m_completions);
    m_completionLock.post();

    // A group is in at most one of the two request queues; its completions may be queued
    // whichever it is in.
    for (LoadRequest& request : done) {
        discardGroup(request.m_group, completions);
    }
    for (LoadRequest& request : requests) {
        discardGroup(request.m_group, completions);
    }
    // The completions name their groups; those given up go only once nothing names them.
    completions.clear();
    for (LoadRequest& request : done) {
        settleStopped(request.m_group);
    }
    for (LoadRequest& request : requests) {
        settleStopped(request.m_group);
    }
    // The handler and asset references of the dropped items go as the queues leave scope.
}

void AssetManager::discardGroup(AssetGroup* group, const std::deque<LoadCompletion>& undelivered) {
    // The loader fills a group's entries in order, one completion each, and pump delivers them
    // in that order: entries before the first undelivered completion have been delivered and
    // are counted in the table. Of the rest, only an entry the loader found already loaded was
    // counted (by the loader itself); a fresh asset enters the table only on delivery.
    size_t firstUndelivered = group->size();
    std::vector<int32_t> status(group->size(), LoadCompletion::kFailed);
    for (const LoadCompletion& completion : undelivered) {
        if (completion.m_group != group) {
            continue;
        }
        const size_t index = static_cast<size_t>(completion.m_countSoFar - 1);
        if (index < status.size()) {
            status[index] = completion.m_status;
            firstUndelivered = std::min(firstUndelivered, index);
        }
    }
    size_t index = 0;
    for (AssetEntry& entry : *group) {
        RefPtr<Asset> asset;
        asset.swap(entry.m_asset);
        const bool counted =
            index < firstUndelivered || status[index] == LoadCompletion::kAlreadyLoaded;
        if (asset && counted) {
            releaseHold(entry.m_id);
        }
        ++index;
    }
    group->setState(AssetGroup::kIdle);
    group->setUnloadPending(false);
}

void AssetManager::fatalAssetError(const String& path) {
    showFatalAlert("Asset Load Error", String("Bloopland could not load the required asset '") +
                                           path +
                                           "'.\nIf the problem persists, please re-install "
                                           "Bloopland.");
}

void AssetManager::loaderThread() {
    while (!m_quitting) {
        m_workPending.wait();
        if (m_quitting) {
            return;
        }
        LoadRequest request;
        m_requestLock.wait();
        if (!m_requests.empty()) {
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        m_requestLock.post();
        if (request.m_group != nullptr) {
            loadGroup(request);
        }
    }
}

void AssetManager::loadGroup(LoadRequest& request) {
    AssetGroup* const group = request.m_group;
    int32_t countSoFar = 0;
    for (AssetEntry& entry : *group) {
        if (m_discarding) {
            // Back where it came from: whatever this group got so far is dropped there.
            m_requestLock.wait();
            m_requests.push_front(std::move(request));
            m_requestLock.post();
            return;
        }
        LoadCompletion completion;
        completion.m_path = entry.m_path;
        completion.m_group = group;
        completion.m_handler = request.m_handler;

        m_loadedLock.wait();
        LoadedAsset* const loaded = m_loaded.find(entry.m_id);
        if (loaded != nullptr) {
            entry.m_asset = loaded->m_asset;
            ++loaded->m_useCount;
            completion.m_status = LoadCompletion::kAlreadyLoaded;
        }
        m_loadedLock.post();

        if (loaded == nullptr) {
            // A path the group names twice (a theme's screen may bind two slots to one picture)
            // is read and kept once.
            const AssetEntry* earlier = nullptr;
            for (const AssetEntry& other : *group) {
                if (&other == &entry) {
                    break;
                }
                if (other.m_id == entry.m_id && other.m_asset) {
                    earlier = &other;
                    break;
                }
            }
            if (earlier != nullptr) {
                entry.m_asset = earlier->m_asset;
                completion.m_asset = entry.m_asset;
                completion.m_status = LoadCompletion::kShared;
            } else {
                entry.m_asset = loadEntry(entry);
                completion.m_asset = entry.m_asset;
                completion.m_status =
                    entry.m_asset ? LoadCompletion::kFresh : LoadCompletion::kFailed;
            }
        }
        m_completionLock.wait();
        completion.m_countSoFar = ++countSoFar;
        m_completions.push_back(std::move(completion));
        m_completionLock.post();
    }
    // The handler reference moves into the done item, so its last release (and the handler's
    // destructor) happens on the main thread.
    m_completionLock.wait();
    m_doneGroups.push_back(std::move(request));
    m_completionLock.post();
    m_waitLock.wait();
    if (m_waitedGroup == group) {
        m_waitedGroup = nullptr;
        m_groupDone.post();
    }
    m_waitLock.post();
}

RefPtr<Asset> AssetManager::loadEntry(const AssetEntry& entry) {
    const String filePath = entry.m_external ? entry.m_path : getResourcePath(entry.m_path);
    try {
        const String extension = getExtension(filePath);
        const RefPtr<FileLoader>* loader = m_loaders.find(extension);
        if (loader == nullptr || !*loader) {
            throw kFileLoaderNoLoader;
        }
        RefPtr<AssetIO> stream;
        if (entry.m_external) {
            // The player may have chosen a FIFO or a device: one that blocked here would hold
            // every later load and the exit.
            stream = RefPtr<AssetIO>::adopt(FileAssetIO::openPlayerFile(filePath));
            if (!stream) {
                throw kFileLoaderCannotOpen;
            }
        } else {
            stream = RefPtr<AssetIO>::adopt(openStream(entry.m_path));
            if (!stream) {
                throw kFileLoaderCannotOpen;
            }
        }
        RefPtr<Asset> asset = RefPtr<Asset>::adopt((*loader)->load(*this, stream.get()));
        if (asset) {
            asset->setId(entry.m_id);
        }
        return asset;
    } catch (const FileLoaderError&) {
        return RefPtr<Asset>();
    } catch (const std::bad_alloc&) {
        // A picture too large for the memory left is that file's failure, as a file that does
        // not decode is; escaping the loader thread it would end the program.
        return RefPtr<Asset>();
    }
}
