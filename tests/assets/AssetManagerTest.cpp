/*
 * Drives groups of assets through loading, sharing, failure, unloading, shutdown and misuse, using
 * a small package and one file outside it. Queued groups are read on a loader thread, while
 * results are finished, put in the manager's table and reported to handlers on the thread that
 * waits. Most tests queue a group, wait for it and then compare the recorded events, the table and
 * the number of reads. Where the outcome depends on what is still unread, the test latches the
 * image loader and lets reads through one by one.
 */
#include "assets/AssetManager.h"
#include "assets/AssetGroup.h"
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

class AssetManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The manager's loader thread is running when the death tests start, and a plain fork of a
        // threaded process can hang. The threadsafe style starts the test program afresh and runs
        // this test again up to the dying statement.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Each member's bytes are its own, so a test can tell by content which file an image came
        // from. CAPS.PNG really is in the package, so its failure comes from the extension and not
        // from a missing member.
        const TestPackage built = makeTestPackage({{"Images/a.png", "A"},
                                                   {"Images/b.png", "B"},
                                                   {"Images/c.png", "C"},
                                                   {"Images/bad.png", "bad!"},
                                                   {"Images/CAPS.PNG", "D"},
                                                   {"Sounds/s.ogg", "S"}});
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("manager.bpk", built.m_bytes), built.m_signature));
        m_external = writeTestFile("external.png", {'E'});
        m_manager.reset(new AssetManager("/res/", package.get()));
        // The test keeps this loader to latch it and count its reads. The sound loader below is
        // handed over entirely, so getLoadCount() on m_images covers image reads alone.
        m_images = RefPtr<FakeLoader>::adopt(new FakeLoader());
        m_manager->registerLoader("png", m_images.get());
        m_manager->registerLoader("ogg", RefPtr<FakeLoader>::adopt(new FakeLoader(true)).get());
    }

    void TearDown() override {
        // Groups go before the manager, because deleting a loaded group unloads it through the
        // manager. The live count is a global, so an asset left over here would also upset the
        // tests that follow.
        m_groups.clear();
        m_manager.reset();
        EXPECT_EQ(0, g_liveAssets.load());
    }

    // The fixture owns the group; the returned pointer holds until m_groups is cleared, since
    // growing the vector moves the owning pointers and not the groups. The paths are added as
    // package members, not external files.
    AssetGroup* group(std::initializer_list<const char*> paths) {
        m_groups.emplace_back(m_manager->newGroup());
        for (const char* path : paths) {
            m_groups.back()->add(path, false);
        }
        return m_groups.back().get();
    }

    // Returns once the group is delivered, so the handler's calls have been made on this thread by
    // then. Without a handler, an entry that fails to load ends the program.
    void loadNow(AssetGroup* g, AssetLoadHandler* handler = nullptr) {
        m_manager->loadGroupAsync(g, handler);
        m_manager->waitForGroup(g);
    }

    // Null when the path has no image in the table. The cast holds because the images in these
    // tests are LoadedImage objects.
    LoadedImage* image(const char* path) {
        return static_cast<LoadedImage*>(m_manager->getImage(m_manager->getAssetId(path)));
    }

    std::string m_external;
    std::unique_ptr<AssetManager> m_manager;
    RefPtr<FakeLoader> m_images;
    std::vector<std::unique_ptr<AssetGroup>> m_groups;
};

TEST_F(AssetManagerTest, EachPathKeepsOneIdForEveryGroupAndAfterRemoval) {
    AssetGroup* first = group({});
    // Ids start at 1 and go up in the order in which paths are first added, whichever group adds
    // them.
    EXPECT_EQ(1, first->add("Images/a.png", false));
    EXPECT_EQ(2, first->add("Images/b.png", false));
    EXPECT_EQ(1, first->add("Images/a.png", true)) << "ids key on the path, not the source";
    first->remove("Images/a.png");
    // The group held three entries, a.png twice; one remove takes out a single entry, 3 - 1 = 2.
    // Removing a path the group lacks changes nothing.
    EXPECT_EQ(2u, first->size());
    first->remove("Images/zzz.png");
    EXPECT_EQ(2u, first->size());
    AssetGroup* second = group({});
    EXPECT_EQ(1, second->add("Images/a.png", false));
    // a.png got its old id 1 back although it had been removed, and c.png takes 3, the next unused
    // one.
    EXPECT_EQ(3, second->add("Images/c.png", false));
}

TEST_F(AssetManagerTest, AFreshAssetIsFinishedAndVisibleWhenItsLoadIsReported) {
    // Looks the asset up from inside the report itself. A check after the wait would also pass if
    // the asset were finished or filed later than its report.
    struct Checker : RecordingHandler {
        AssetManager* m_manager = nullptr;
        int m_id = 0;
        bool m_visibleAndFinished = false;
        void assetLoaded(AssetGroup* g, int countSoFar) override {
            auto* img = static_cast<LoadedImage*>(m_manager->getImage(m_id));
            m_visibleAndFinished = img != nullptr && img->isFinished();
            RecordingHandler::assetLoaded(g, countSoFar);
        }
    };
    const RefPtr<Checker> checker = RefPtr<Checker>::adopt(new Checker());
    checker->m_manager = m_manager.get();
    AssetGroup* g = group({"Images/a.png"});
    // The id exists as soon as the path has been added, before anything is read.
    checker->m_id = m_manager->getAssetId("Images/a.png");
    loadNow(g, checker.get());
    EXPECT_TRUE(checker->m_visibleAndFinished);
    EXPECT_EQ((Events{"loaded 1", "group"}), checker->m_events);
    EXPECT_TRUE(g->isLoaded());
    ASSERT_NE(nullptr, image("Images/a.png"));
    EXPECT_EQ("A", image("Images/a.png")->getBytes());
}

TEST_F(AssetManagerTest, ImagesAndSoundsAreOnlyFoundAsTheirOwnKind) {
    AssetGroup* g = group({"Images/a.png", "Sounds/s.ogg"});
    loadNow(g);
    const int imageId = m_manager->getAssetId("Images/a.png");
    const int soundId = m_manager->getAssetId("Sounds/s.ogg");
    EXPECT_NE(nullptr, m_manager->getImage(imageId));
    EXPECT_NE(nullptr, m_manager->getSound(soundId));
    // An id asked for as the wrong kind gives null and not a pointer of the wrong type; an id that
    // was never given out does too.
    EXPECT_EQ(nullptr, m_manager->getSound(imageId));
    EXPECT_EQ(nullptr, m_manager->getImage(soundId));
    EXPECT_EQ(nullptr, m_manager->getImage(999));
}

TEST_F(AssetManagerTest, AnEmptyGroupIsDeliveredWithoutAssetReports) {
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    AssetGroup* g = group({});
    loadNow(g, handler.get());
    EXPECT_EQ((Events{"group"}), handler->m_events);
    EXPECT_TRUE(g->isLoaded());
}

TEST_F(AssetManagerTest, GroupsSharingPathsReadEachFileOnceAndKeepItUntilBothUnload) {
    AssetGroup* first = group({"Images/a.png", "Images/b.png"});
    // The order is reversed so that sharing has to go by path and not by position in the group.
    AssetGroup* second = group({"Images/b.png", "Images/a.png"});
    loadNow(first);
    LoadedImage* const a = image("Images/a.png");
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    loadNow(second, handler.get());
    EXPECT_EQ(2, m_images->getLoadCount()) << "the second group reads no file";
    EXPECT_EQ((Events{"loaded 1", "loaded 2", "group"}), handler->m_events);
    EXPECT_EQ(a, image("Images/a.png"));

    // Each group is one holder of a and b. After the first unload one holder is left, so the same
    // object must still be there; the second unload drops the last.
    m_manager->unloadGroup(first);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(a, image("Images/a.png"));
    m_manager->unloadGroup(second);
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(nullptr, image("Images/b.png"));
    EXPECT_EQ(0, g_liveAssets.load());

    loadNow(first);
    // Two reads for the first load plus two for this one make 4: nothing was kept once both groups
    // had let go.
    EXPECT_EQ(4, m_images->getLoadCount()) << "an unloaded group loads again from the files";
    EXPECT_NE(nullptr, image("Images/a.png"));
}

TEST_F(AssetManagerTest, APathDecodedTwiceBeforeDeliveryCountsBothHolders) {
    // Both groups read a.png before either is delivered, so both deliveries are fresh; the
    // second group names it twice and reads it once.
    m_images->latch();
    AssetGroup* first = group({"Images/a.png"});
    AssetGroup* second = group({"Images/a.png", "Images/a.png"});
    m_manager->loadGroupAsync(first, nullptr);
    m_manager->loadGroupAsync(second, nullptr);
    // Two passes are enough for three entries: one read for the first group, and one for the
    // second, which names the path twice.
    for (int i = 0; i < 2; ++i) {
        m_images->letOneThrough();
    }
    m_images->waitForLoads(2);
    m_manager->waitForGroup(second);
    // Only the second group was waited for; the first was queued earlier, so the same wait
    // delivered it on the way.
    EXPECT_TRUE(first->isLoaded());
    EXPECT_EQ(2, m_images->getLoadCount());

    // a.png has three holders here, one from the first group and two from the second. This unload
    // takes one away, and the two left must keep the asset.
    m_manager->unloadGroup(first);
    ASSERT_NE(nullptr, image("Images/a.png")) << "still held by the second group";
    EXPECT_TRUE(image("Images/a.png")->isFinished());
    m_manager->unloadGroup(second);
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(0, g_liveAssets.load());
}

// A theme's screen binds some pictures to two slots: the group reads such a path once and
// keeps one asset for both entries, each entry still one holder.
TEST_F(AssetManagerTest, APathAGroupNamesTwiceIsReadAndKeptOnce) {
    AssetGroup* twice = group({"Images/a.png", "Images/b.png", "Images/a.png"});
    AssetGroup* other = group({"Images/a.png"});
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    loadNow(twice, handler.get());
    EXPECT_EQ(2, m_images->getLoadCount());
    // Three entries but two assets: both a.png entries share one object, though each is still
    // reported, hence "loaded 3".
    EXPECT_EQ(2, g_liveAssets.load());
    EXPECT_EQ((Events{"loaded 1", "loaded 2", "loaded 3", "group"}), handler->m_events);
    LoadedImage* const a = image("Images/a.png");
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->isFinished());

    // This adds a third holder of a.png to the two of the first group. Unloading that group must
    // give back both of its holds, 3 - 2 = 1, or the last unload would leave the asset alive.
    loadNow(other);
    m_manager->unloadGroup(twice);
    EXPECT_EQ(a, image("Images/a.png")) << "the other group still holds it";
    EXPECT_EQ(nullptr, image("Images/b.png"));
    m_manager->unloadGroup(other);
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(0, g_liveAssets.load());
}

TEST_F(AssetManagerTest, FailuresAreReportedInOrderAndTheRestOfTheGroupLoads) {
    // Each row fails for a different reason: in decoding, in finding the member, in choosing a
    // loader by extension (matched with its case) or in opening an outside file.
    const struct {
        const char* what;
        const char* path;
        bool external;
    } failures[] = {
        {"undecodable bytes", "Images/bad.png", false},
        {"no such member", "Images/missing.png", false},
        {"an extension in capitals", "Images/CAPS.PNG", false},
        {"no extension at all", "Images/noext", false},
        {"an external file that does not open", "/nonexistent/x.png", true},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        const RefPtr<RecordingHandler> handler =
            RefPtr<RecordingHandler>::adopt(new RecordingHandler());
        // The failing entry sits between two good ones, to show that loading goes on past it.
        AssetGroup* g = group({"Images/c.png"});
        g->add(failure.path, failure.external);
        g->add(m_external.c_str(), true);
        loadNow(g, handler.get());
        // A failed entry is reported as failed and then counted as well, so three entries still
        // reach "loaded 3" and a progress count based on the group's size comes out full.
        EXPECT_EQ((Events{"loaded 1", std::string("failed ") + failure.path, "loaded 2", "loaded 3",
                          "group"}),
                  handler->m_events);
        EXPECT_EQ(nullptr, image(failure.path));
        ASSERT_NE(nullptr, image(m_external.c_str()));
        EXPECT_EQ("E", image(m_external.c_str())->getBytes());
        // Unloading also has to cope with the entry that has no asset. It empties the table, so
        // the next row reads its files anew.
        m_manager->unloadGroup(g);
        EXPECT_EQ(nullptr, image("Images/c.png"));
    }
}

TEST_F(AssetManagerTest, AFailureWithoutAHandlerOrWithTheDefaultOneIsFatal) {
    // The text is matched as a regular expression against what the dying process writes to its
    // error output.
    const std::string message = "Asset Load Error: Bloopland could not load the required asset "
                                "'Images/missing.png'.\nIf the problem persists, please "
                                "re-install Bloopland.";
    AssetGroup* g = group({"Images/a.png", "Images/missing.png"});
    // The exit happens in a child process, so in this one the group stays idle and can be deleted
    // as usual.
    EXPECT_EXIT(loadNow(g), testing::ExitedWithCode(1), message);
    AssetGroup* h = group({"Images/missing.png"});
    EXPECT_EXIT(loadNow(h, RefPtr<RecordingHandler>::adopt(new RecordingHandler(false)).get()),
                testing::ExitedWithCode(1), message);
}

TEST_F(AssetManagerTest, UnloadingAQueuedGroupUnloadsItRightAfterItsDelivery) {
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    AssetGroup* g = group({"Images/a.png"});
    m_manager->loadGroupAsync(g, handler.get());
    // Unloading a queued group just marks it; the handler still gets its full set of reports
    // before the group is unloaded.
    m_manager->unloadGroup(g);
    EXPECT_TRUE(g->isUnloadPending());
    // The done item is queued before the wait starts: its delivery unloads the group at once,
    // and the wait must not then sleep for a wake-up that already went by.
    m_images->waitForLoads(1);
    // The load is counted before the loader has queued the done item, so this pause gives it time
    // to do so.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_manager->waitForGroup(g);
    EXPECT_EQ((Events{"loaded 1", "group"}), handler->m_events);
    EXPECT_FALSE(g->isLoaded());
    EXPECT_FALSE(g->isUnloadPending());
    EXPECT_EQ(nullptr, image("Images/a.png"));
}

TEST_F(AssetManagerTest, WaitingOnALoadedGroupOnlyDeliversWhatIsQueued) {
    AssetGroup* first = group({"Images/a.png"});
    loadNow(first);
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    AssetGroup* second = group({"Images/b.png"});
    m_manager->loadGroupAsync(second, handler.get());
    // The count covers the whole test: a.png was the first read, b.png is the second.
    m_images->waitForLoads(2);
    // Let the loader queue the second group's done item.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The first group is loaded already, so there is nothing to wait for, yet the call still
    // delivers the second group's queued items.
    m_manager->waitForGroup(first);
    EXPECT_EQ((Events{"loaded 1", "group"}), handler->m_events);
    EXPECT_TRUE(second->isLoaded());
}

TEST_F(AssetManagerTest, ShutdownFinishesTheGroupInHandAndDropsTheRest) {
    m_images->latch();
    const RefPtr<RecordingHandler> handler =
        RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    const RefPtr<RecordingHandler> later = RefPtr<RecordingHandler>::adopt(new RecordingHandler());
    AssetGroup* inHand = group({"Images/a.png", "Images/b.png"});
    AssetGroup* queued = group({"Images/c.png"});
    m_manager->loadGroupAsync(inHand, handler.get());
    m_manager->loadGroupAsync(queued, later.get());
    // Makes sure the loader is inside the first read before the stop; a stop that came earlier
    // could drop this group as well.
    m_images->waitForEntry();
    // shutdown() blocks this thread until the loader is done, so another thread must let the reads
    // through. The pause lets the stop begin first: otherwise the loader might go on to c.png,
    // which gets no pass, and the shutdown would hang.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_images->letOneThrough();
        m_images->letOneThrough();
    });
    m_manager->shutdown();
    releaser.join();
    EXPECT_EQ((Events{"loaded 1", "loaded 2", "group"}), handler->m_events);
    EXPECT_TRUE(inHand->isLoaded());
    EXPECT_TRUE(later->m_events.empty());
    EXPECT_FALSE(queued->isLoaded());
    EXPECT_EQ(2, m_images->getLoadCount());
}

TEST_F(AssetManagerTest, FinishingAndEveryLastReleaseHappenOnTheMainThread) {
    // These records are global and gather entries from earlier tests, so they must be emptied
    // before anything is counted.
    g_finishThreads.m_threads.clear();
    g_destroyThreads.m_threads.clear();
    AssetGroup* g = group({"Images/a.png", "Images/b.png", "Sounds/s.ogg"});
    // The test keeps no reference: the queues hold the handler's last ones.
    RecordingHandler* const handler = new RecordingHandler();
    m_manager->loadGroupAsync(g, handler);
    // Must follow the queueing: released earlier, the handler would be destroyed before the
    // manager had it.
    handler->release();
    m_manager->waitForGroup(g);
    // The assets live as long as the group holds them, so they must be unloaded before their
    // destruction can be counted.
    m_manager->unloadGroup(g);
    EXPECT_EQ(3u, g_finishThreads.m_threads.size());
    EXPECT_EQ(4u, g_destroyThreads.m_threads.size()) << "three assets and the handler";
    EXPECT_TRUE(g_finishThreads.allOn(std::this_thread::get_id()));
    EXPECT_TRUE(g_destroyThreads.allOn(std::this_thread::get_id()));
}

TEST_F(AssetManagerTest, DeletingALoadedGroupUnloadsIt) {
    AssetGroup* g = group({"Images/a.png"});
    loadNow(g);
    // The manager is still alive here, so the group's deletion alone has to empty the table. The
    // pointer g is not valid after this.
    m_groups.clear();
    EXPECT_EQ(nullptr, image("Images/a.png"));
    EXPECT_EQ(0, g_liveAssets.load());
}

TEST_F(AssetManagerTest, MisuseOfGroupsIsAPreconditionFailure) {
    AssetGroup* idle = group({"Images/a.png"});
    EXPECT_DEATH(m_manager->waitForGroup(idle), "waitForGroup on a group that was never queued");

    m_images->latch(); // keeps the next group queued
    AssetGroup* queued = group({"Images/a.png"});
    m_manager->loadGroupAsync(queued, nullptr);
    EXPECT_DEATH(queued->add("Images/b.png", false), "add on a group that is queued");
    EXPECT_DEATH(queued->remove("Images/a.png"), "remove on a group that is queued");
    EXPECT_DEATH(m_manager->loadGroupAsync(queued, nullptr), "group that is queued or loaded");
    // The delete runs in the child process; here the group still belongs to m_groups.
    EXPECT_DEATH(delete queued, "deleted while queued");
    // Lets the single read finish, so that the wait moves the group from queued to loaded and the
    // same misuses are tried in that state too.
    m_images->letOneThrough();
    m_manager->waitForGroup(queued);

    EXPECT_DEATH(m_manager->loadGroupAsync(queued, nullptr), "group that is queued or loaded");
    EXPECT_DEATH(queued->add("Images/b.png", false), "queued or loaded");
    EXPECT_DEATH(queued->remove("Images/a.png"), "queued or loaded");
}

TEST_F(AssetManagerTest, WaitingAgainFromAHandlerThatAWaitDeliversIsAPreconditionFailure) {
    // Waits for a second group from inside the delivery of the first. A null m_other turns this
    // off, so the same handler can later be delivered normally.
    struct Reentrant : RecordingHandler {
        AssetManager* m_manager = nullptr;
        AssetGroup* m_other = nullptr;
        void groupLoaded(AssetGroup*) override {
            if (m_other != nullptr) {
                m_manager->waitForGroup(m_other);
            }
        }
    };
    AssetGroup* other = group({"Images/b.png"});
    AssetGroup* g = group({"Images/a.png"});
    const RefPtr<Reentrant> handler = RefPtr<Reentrant>::adopt(new Reentrant());
    handler->m_manager = m_manager.get();
    handler->m_other = other;
    // The other group must be queued, or the inner wait would die for an idle group instead. It is
    // ahead of g, so it has been delivered by the time g's handler runs, and the inner wait is
    // refused even so.
    m_manager->loadGroupAsync(other, nullptr);
    m_manager->loadGroupAsync(g, handler.get());
    EXPECT_DEATH(m_manager->waitForGroup(g), "called from a handler it delivers");
    // The death took place in a child process, so both groups are still queued here. They must be
    // delivered before the teardown, because deleting a queued group is itself a precondition
    // failure.
    handler->m_other = nullptr;
    m_manager->waitForGroup(g);
}

} // namespace
