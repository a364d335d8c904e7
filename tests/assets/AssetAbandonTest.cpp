// A group its owner gives up: idle and loaded groups go at once; a queued one reports nothing
// more, files what it still loads so the shared counts stay right, and goes at its done item
// on the main thread, with its handler; the loader's stops delete the groups given up. A
// retired group differs only in that its handler is still told everything, its end included.

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/PackageFile.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/PackageFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Events = std::vector<std::string>;

class AssetAbandonTest : public testing::Test {
protected:
    void SetUp() override {
        const TestPackage built = makeTestPackage({{"Images/a.png", "A"},
                                                   {"Images/b.png", "B"},
                                                   {"Images/c.png", "C"},
                                                   {"Images/d.png", "D"},
                                                   {"Images/bad.png", "bad!"}});
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("abandon.bpk", built.m_bytes), built.m_signature));
        m_manager.reset(new AssetManager("/res/", package.get()));
        m_images = RefPtr<FakeLoader>::adopt(new FakeLoader());
        m_manager->registerLoader("png", m_images.get());
        g_destroyThreads.m_threads.clear();
    }

    void TearDown() override {
        m_kept.clear();
        m_manager.reset();
        EXPECT_EQ(0, g_liveAssets.load());
        EXPECT_TRUE(g_destroyThreads.allOn(std::this_thread::get_id()));
    }

    // A group the test keeps (and deletes at the end).
    AssetGroup* kept(std::initializer_list<const char*> paths) {
        m_kept.emplace_back(fresh(paths));
        return m_kept.back().get();
    }
    // A group that will be given up: nobody deletes it but the manager.
    AssetGroup* fresh(std::initializer_list<const char*> paths) {
        AssetGroup* group = m_manager->newGroup();
        for (const char* path : paths) {
            group->add(path, false);
        }
        return group;
    }

    Image* image(const char* path) { return m_manager->getImage(m_manager->getAssetId(path)); }

    // Everything queued before it has been delivered once a group queued last is.
    void deliverAllQueued() {
        AssetGroup* marker = kept({});
        m_manager->loadGroupAsync(marker, nullptr);
        m_manager->waitForGroup(marker);
    }

    static RefPtr<RecordingHandler> recorder() {
        return RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    }

    std::unique_ptr<AssetManager> m_manager;
    RefPtr<FakeLoader> m_images;
    std::vector<std::unique_ptr<AssetGroup>> m_kept;
};

TEST_F(AssetAbandonTest, AnIdleOrLoadedGroupGoesAtOnceAndASharedAssetStays) {
    m_manager->abandonGroup(fresh({"Images/a.png"}));
    EXPECT_EQ(0, m_images->getLoadCount());

    AssetGroup* sharing = kept({"Images/a.png"});
    AssetGroup* loaded = fresh({"Images/a.png", "Images/b.png"});
    m_manager->loadGroupAsync(sharing, nullptr);
    m_manager->waitForGroup(sharing);
    m_manager->loadGroupAsync(loaded, nullptr);
    m_manager->waitForGroup(loaded);
    ASSERT_EQ(2, g_liveAssets.load());

    m_manager->abandonGroup(loaded);
    EXPECT_EQ(nullptr, image("Images/b.png"));
    EXPECT_NE(nullptr, image("Images/a.png")) << "the other group still holds a";
    EXPECT_EQ(1, g_liveAssets.load());
}

TEST_F(AssetAbandonTest, AQueuedGroupTellsNothingAndGoesAtItsDoneItem) {
    m_images->latch();
    AssetGroup* busy = kept({"Images/c.png"});
    m_manager->loadGroupAsync(busy, nullptr);
    m_images->waitForEntry();

    // The queue alone holds the second handler: its end must come on this thread.
    const RefPtr<RecordingHandler> watched = recorder();
    AssetGroup* queued = fresh({"Images/a.png", "Images/bad.png", "Images/b.png"});
    m_manager->loadGroupAsync(queued, watched.get());
    RecordingHandler* const unwatched = new RecordingHandler();
    AssetGroup* alone = fresh({"Images/d.png"});
    m_manager->loadGroupAsync(alone, unwatched);
    unwatched->release();
    // Deleting a queued group would race the loader; giving it up does not.
    m_manager->abandonGroup(queued);
    m_manager->abandonGroup(alone);
    m_manager->abandonGroup(fresh({})); // an idle one among queued ones

    for (int i = 0; i < 5; ++i) {
        m_images->letOneThrough();
    }
    deliverAllQueued();
    EXPECT_TRUE(watched->m_events.empty());
    EXPECT_EQ(1, watched->getRefCount()) << "the manager let go of the handler";
    EXPECT_EQ(5, m_images->getLoadCount()) << "c, a, bad, b and d were all read";
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(nullptr, image("Images/b.png"));
    EXPECT_EQ(nullptr, image("Images/d.png"));
    EXPECT_NE(nullptr, image("Images/c.png"));
    EXPECT_EQ(1, g_liveAssets.load()) << "only the kept group's c";
}

TEST_F(AssetAbandonTest, GivenUpHalfWayItsFailuresReachNobodyEvenWithoutAHandler) {
    AssetGroup* sharing = kept({"Images/c.png"});
    m_manager->loadGroupAsync(sharing, nullptr);
    m_manager->waitForGroup(sharing);

    m_images->latch();
    const RefPtr<RecordingHandler> watched = recorder();
    AssetGroup* loading = fresh({"Images/a.png", "Images/bad.png", "Images/c.png", "Images/b.png"});
    // A failure in a group without a handler would end the program, were it still wanted.
    AssetGroup* unhandled = fresh({"Images/bad.png", "Images/d.png"});
    m_manager->loadGroupAsync(loading, watched.get());
    m_manager->loadGroupAsync(unhandled, nullptr);
    m_images->letOneThrough();
    m_images->waitForLoads(1);
    // The first entry's completion is queued right after its load.
    while (watched->m_events.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_manager->pump();
    }
    ASSERT_EQ((Events{"loaded 1"}), watched->m_events);

    m_manager->abandonGroup(loading);
    m_manager->abandonGroup(unhandled);
    for (int i = 0; i < 4; ++i) {
        m_images->letOneThrough();
    }
    deliverAllQueued();
    EXPECT_EQ((Events{"loaded 1"}), watched->m_events) << "no failure, load or group after it";
    EXPECT_EQ(1, watched->getRefCount());
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(nullptr, image("Images/b.png"));
    EXPECT_EQ(nullptr, image("Images/d.png"));
    EXPECT_NE(nullptr, image("Images/c.png")) << "shared with the kept group";
    EXPECT_EQ(1, g_liveAssets.load());
    // The shared asset's count is right: the kept group's unload is its last holder.
    m_manager->unloadGroup(sharing);
    EXPECT_EQ(nullptr, image("Images/c.png"));
    EXPECT_EQ(0, g_liveAssets.load());
}

TEST_F(AssetAbandonTest, TheExitStopDeletesWhatWasGivenUp) {
    m_images->latch();
    const RefPtr<RecordingHandler> watched = recorder();
    AssetGroup* loading = fresh({"Images/a.png", "Images/b.png"});
    AssetGroup* waiting = fresh({"Images/c.png"});
    m_manager->loadGroupAsync(loading, watched.get());
    m_manager->loadGroupAsync(waiting, watched.get());
    m_images->waitForEntry();
    m_manager->abandonGroup(loading);
    m_manager->abandonGroup(waiting);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 3; ++i) {
            m_images->letOneThrough();
        }
    });
    m_manager->shutdownDiscarding();
    releaser.join();
    EXPECT_TRUE(watched->m_events.empty());
    EXPECT_EQ(1, watched->getRefCount());
    EXPECT_EQ(0, g_liveAssets.load());

    // After the stop every group is idle, and goes at once.
    m_manager->abandonGroup(fresh({"Images/d.png"}));
}

TEST_F(AssetAbandonTest, ThePlainStopDeliversAndDeletesWhatWasGivenUp) {
    m_images->latch();
    const RefPtr<RecordingHandler> watched = recorder();
    AssetGroup* loading = fresh({"Images/a.png"});
    AssetGroup* waiting = fresh({"Images/b.png"});
    m_manager->loadGroupAsync(loading, watched.get());
    m_manager->loadGroupAsync(waiting, watched.get());
    m_images->waitForEntry();
    m_manager->abandonGroup(loading);
    m_manager->abandonGroup(waiting);
    // The stop lets the loader finish the group it is on; it may start the next one first.
    m_images->letOneThrough();
    m_images->letOneThrough();
    m_manager->shutdown();
    EXPECT_TRUE(watched->m_events.empty());
    EXPECT_EQ(1, watched->getRefCount());
    EXPECT_EQ(0, g_liveAssets.load());
}

TEST(AssetAbandonDetached, DeliveriesAfterTheCallReachNobody) {
    AssetManager manager("/res/", AssetManager::Detached{});
    const std::unique_ptr<AssetGroup> sharing(manager.newGroup());
    const int shared = sharing->add("Images/a.png", false);
    manager.loadGroupAsync(sharing.get(), nullptr);
    manager.deliverAsset(sharing.get(), RefPtr<LoadedImage>::adopt(new LoadedImage("A")).get());
    manager.finishGroup(sharing.get());

    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    AssetGroup* given = manager.newGroup();
    given->add("Images/a.png", false);
    const int own = given->add("Images/b.png", false);
    manager.loadGroupAsync(given, handler.get());
    manager.deliverAsset(given, manager.getImage(shared));
    manager.abandonGroup(given);
    manager.deliverAsset(given, RefPtr<LoadedImage>::adopt(new LoadedImage("B")).get());
    EXPECT_NE(nullptr, manager.getImage(own)) << "filed, though nobody is told";
    manager.finishGroup(given);

    EXPECT_EQ((Events{"loaded 1"}), handler->m_events);
    EXPECT_EQ(1, handler->getRefCount());
    EXPECT_EQ(nullptr, manager.getImage(own));
    ASSERT_NE(nullptr, manager.getImage(shared));
    manager.unloadGroup(sharing.get());
    EXPECT_EQ(0, g_liveAssets.load());
}

} // namespace

namespace {

// Notes, at the group's end, whether its first picture was still there.
class PeekingHandler : public RecordingHandler {
public:
    explicit PeekingHandler(AssetManager* manager) : m_manager(manager) {}
    void groupLoaded(AssetGroup* group) override {
        RecordingHandler::groupLoaded(group);
        m_sawPicture = m_manager->getImage(group->begin()->m_id) != nullptr;
    }
    bool m_sawPicture = false;

private:
    AssetManager* m_manager;
};

} // namespace

TEST_F(AssetAbandonTest, ARetiredQueuedGroupIsStillToldAndGoesRightAfterItsEnd) {
    m_images->latch();
    AssetGroup* busy = kept({"Images/c.png"});
    m_manager->loadGroupAsync(busy, nullptr);
    m_images->waitForEntry();

    const RefPtr<PeekingHandler> watched =
        RefPtr<PeekingHandler>::adopt(new PeekingHandler(m_manager.get()));
    AssetGroupPtr queued(fresh({"Images/a.png", "Images/bad.png"}));
    m_manager->loadGroupAsync(queued.get(), watched.get());
    // Given up while the loader may be on it: nothing is deleted yet.
    queued.reset();
    AssetGroupPtr idle(fresh({"Images/d.png"}));
    idle.reset();
    m_manager->retire(nullptr);

    for (int i = 0; i < 3; ++i) {
        m_images->letOneThrough();
    }
    deliverAllQueued();
    ASSERT_EQ(4u, watched->m_events.size()) << "each entry and the end are told as before";
    EXPECT_EQ("group", watched->m_events.back());
    EXPECT_TRUE(watched->m_sawPicture) << "the group was whole while its handler ran";
    EXPECT_EQ(nullptr, image("Images/a.png")) << "deleted after its end, so unloaded";
    EXPECT_EQ(1, watched->getRefCount()) << "the manager let go of the handler";
    EXPECT_EQ(3, m_images->getLoadCount()) << "c, a and bad; the idle group read nothing";
    EXPECT_EQ(1, g_liveAssets.load()) << "only the kept group's c";
}

TEST_F(AssetAbandonTest, TheExitStopDeletesWhatWasRetiredAndALoadedGroupGoesAtOnce) {
    AssetGroupPtr loaded(fresh({"Images/b.png"}));
    m_manager->loadGroupAsync(loaded.get(), nullptr);
    m_manager->waitForGroup(loaded.get());
    ASSERT_NE(nullptr, image("Images/b.png"));
    m_manager->retire(loaded.release());
    EXPECT_EQ(nullptr, image("Images/b.png"));

    m_images->latch();
    const RefPtr<RecordingHandler> watched = recorder();
    AssetGroupPtr loading(fresh({"Images/a.png", "Images/c.png"}));
    AssetGroupPtr waiting(fresh({"Images/d.png"}));
    m_manager->loadGroupAsync(loading.get(), watched.get());
    m_manager->loadGroupAsync(waiting.get(), watched.get());
    m_images->waitForEntry();
    loading.reset();
    waiting.reset();
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 3; ++i) {
            m_images->letOneThrough();
        }
    });
    m_manager->shutdownDiscarding();
    releaser.join();
    EXPECT_EQ(1, watched->getRefCount());
    EXPECT_EQ(0, g_liveAssets.load());
}
