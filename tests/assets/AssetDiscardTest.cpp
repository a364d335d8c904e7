// The loader's stop at program exit: whatever is still queued, half read or read but not yet
// delivered is dropped without a handler call, the table keeps only what loaded groups hold, and
// every dropped group can be deleted with its owner.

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

class AssetDiscardTest : public testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const TestPackage built = makeTestPackage({{"Images/a.png", "A"},
                                                   {"Images/b.png", "B"},
                                                   {"Images/c.png", "C"},
                                                   {"Images/d.png", "D"},
                                                   {"Images/e.png", "E"}});
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("discard.bpk", built.m_bytes), built.m_signature));
        m_manager.reset(new AssetManager("/res/", package.get()));
        m_images = RefPtr<FakeLoader>::adopt(new FakeLoader());
        m_manager->registerLoader("png", m_images.get());
        g_destroyThreads.m_threads.clear();
    }

    void TearDown() override {
        m_groups.clear();
        m_manager.reset();
        EXPECT_EQ(0, g_liveAssets.load());
    }

    AssetGroup* group(std::initializer_list<const char*> paths) {
        m_groups.emplace_back(m_manager->newGroup());
        for (const char* path : paths) {
            m_groups.back()->add(path, false);
        }
        return m_groups.back().get();
    }

    Image* image(const char* path) { return m_manager->getImage(m_manager->getAssetId(path)); }

    static RefPtr<RecordingHandler> recorder() {
        return RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    }

    // The stop, with the latched loader let through meanwhile, as a load would go on by itself.
    // More passes than the loader should take, so that a loader that ignores the stop reads
    // on (and fails the counts) instead of hanging the test.
    void discardWhileLoading(int passes) {
        std::thread releaser([this, passes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (int i = 0; i < passes; ++i) {
                m_images->letOneThrough();
            }
        });
        m_manager->shutdownDiscarding();
        releaser.join();
    }

    static void expectIdleAndEmpty(AssetGroup* g) {
        EXPECT_EQ(AssetGroup::kIdle, g->getState());
        EXPECT_FALSE(g->isUnloadPending());
        for (const AssetEntry& entry : *g) {
            EXPECT_FALSE(entry.m_asset) << entry.m_path.c_str();
        }
    }

    std::unique_ptr<AssetManager> m_manager;
    RefPtr<FakeLoader> m_images;
    std::vector<std::unique_ptr<AssetGroup>> m_groups;
};

TEST_F(AssetDiscardTest, AHalfDeliveredGroupAndTheQueueBehindItAreDroppedUnreported) {
    AssetGroup* held = group({"Images/a.png"});
    m_manager->loadGroupAsync(held, nullptr);
    m_manager->waitForGroup(held);
    m_images->waitForEntry(); // a's read, so that the next wait is for b

    // a is shared with the loaded group, b is read but not delivered, c is being read when the
    // stop comes and d is never reached; the second group never starts.
    m_images->latch();
    const RefPtr<RecordingHandler> first = recorder();
    AssetGroup* inHand = group({"Images/a.png", "Images/b.png", "Images/c.png", "Images/d.png"});
    AssetGroup* queued = group({"Images/e.png"});
    m_manager->loadGroupAsync(inHand, first.get());
    // The queue alone holds this handler: its last release must come on this thread.
    RecordingHandler* const second = new RecordingHandler();
    m_manager->loadGroupAsync(queued, second);
    second->release();
    m_manager->unloadGroup(inHand);
    m_images->waitForEntry(); // b
    m_manager->pump();
    ASSERT_EQ((Events{"loaded 1"}), first->m_events);
    m_images->letOneThrough();
    m_images->waitForEntry(); // c

    discardWhileLoading(3);

    EXPECT_EQ((Events{"loaded 1"}), first->m_events) << "nothing more is reported";
    EXPECT_EQ(1, first->getRefCount()) << "the manager let go of the handler";
    EXPECT_EQ(3, m_images->getLoadCount()) << "a for the loaded group, then b and c; never d";
    expectIdleAndEmpty(inHand);
    expectIdleAndEmpty(queued);
    EXPECT_EQ(nullptr, image("Images/b.png"));
    EXPECT_EQ(nullptr, image("Images/c.png"));
    EXPECT_EQ(1, g_liveAssets.load()) << "only the loaded group's a is left";
    EXPECT_TRUE(g_destroyThreads.allOn(std::this_thread::get_id()));

    // The loaded group keeps a, and its unload is a's last holder.
    EXPECT_TRUE(held->isLoaded());
    ASSERT_NE(nullptr, image("Images/a.png"));
    m_manager->unloadGroup(held);
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(0, g_liveAssets.load());

    // The owners can delete every group now.
    m_groups.clear();
}

TEST_F(AssetDiscardTest, AReadGroupWhoseDeliveryIsStillQueuedIsDroppedWithItsAssets) {
    m_images->latch();
    const RefPtr<RecordingHandler> read = recorder();
    const RefPtr<RecordingHandler> reading = recorder();
    AssetGroup* done = group({"Images/a.png", "Images/b.png"});
    AssetGroup* inHand = group({"Images/c.png", "Images/d.png"});
    m_manager->loadGroupAsync(done, read.get());
    m_manager->loadGroupAsync(inHand, reading.get());
    m_images->letOneThrough();
    m_images->letOneThrough();
    // The loader is on the second group only after it queued the first one's done item.
    m_images->waitForEntry();
    m_images->waitForEntry();
    m_images->waitForEntry();

    discardWhileLoading(2);

    EXPECT_TRUE(read->m_events.empty());
    EXPECT_TRUE(reading->m_events.empty());
    EXPECT_EQ(1, read->getRefCount());
    EXPECT_EQ(1, reading->getRefCount());
    EXPECT_EQ(3, m_images->getLoadCount());
    expectIdleAndEmpty(done);
    expectIdleAndEmpty(inHand);
    EXPECT_EQ(0, g_liveAssets.load());
    EXPECT_EQ(nullptr, image("Images/a.png"));

    // Nothing more comes: a later stop and a later delivery find nothing to do.
    m_manager->shutdown();
    m_manager->pump();
    EXPECT_TRUE(read->m_events.empty());
    m_groups.clear();
}

TEST(AssetDiscardDetached, EntriesHandedOverSoFarAreGivenBackAndTheRestNeverReported) {
    AssetManager manager("/res/", AssetManager::Detached{});
    const std::unique_ptr<AssetGroup> loaded(manager.newGroup());
    const std::unique_ptr<AssetGroup> halfway(manager.newGroup());
    const int shared = loaded->add("Images/a.png", false);
    halfway->add("Images/a.png", false);
    halfway->add("Images/b.png", false);
    manager.loadGroupAsync(loaded.get(), nullptr);
    manager.deliverAsset(loaded.get(), RefPtr<LoadedImage>::adopt(new LoadedImage("A")).get());
    manager.finishGroup(loaded.get());

    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    manager.loadGroupAsync(halfway.get(), handler.get());
    manager.deliverAsset(halfway.get(), manager.getImage(shared));
    manager.shutdownDiscarding();

    EXPECT_EQ((Events{"loaded 1"}), handler->m_events);
    EXPECT_EQ(1, handler->getRefCount());
    EXPECT_EQ(AssetGroup::kIdle, halfway->getState());
    EXPECT_FALSE(halfway->begin()->m_asset);
    // Its hold on a is given back: the loaded group's unload is the last one.
    ASSERT_NE(nullptr, manager.getImage(shared));
    manager.unloadGroup(loaded.get());
    EXPECT_EQ(nullptr, manager.getImage(shared));
    EXPECT_EQ(0, g_liveAssets.load());
}

} // namespace
