// The peeking pieces: when the schedule starts each one, how a peek moves and
// ends, and what its agent leaves behind.

#include <gtest/gtest.h>

#include <vector>

#include "frontend/PeekBloopAgent.h"
#include "frontend/PeekBloopCollection.h"
#include "frontend/PeekBloopDispatcher.h"
#include "game/TweenPath.h"
#include "tests/support/UiHarness.h"

namespace {

std::vector<int> kinds(const PeekBloopCollection& collection) {
    std::vector<int> out;
    for (const RefPtr<PeekBloop>& peek : collection) {
        out.push_back(peek->getDesc().kind);
    }
    return out;
}

struct PeekFixture : ::testing::Test {
    void SetUp() override {
        collection = RefPtr<PeekBloopCollection>::adopt(new PeekBloopCollection());
        dispatcher = RefPtr<PeekBloopDispatcher>::adopt(new PeekBloopDispatcher(collection.get()));
    }
    // Runs the dispatcher at time t and returns the kinds it started.
    std::vector<int> at(uint32_t t) {
        collection->clear();
        dispatcher->update(ui.app(), t);
        return kinds(*collection);
    }
    UiApp ui;
    RefPtr<PeekBloopCollection> collection;
    RefPtr<PeekBloopDispatcher> dispatcher;
};

TEST_F(PeekFixture, ScheduleStartsEachPieceOncePerCycleAtItsTime) {
    struct Step {
        uint32_t t;
        std::vector<int> started;
    };
    const Step steps[] = {
        {999, {}},
        {1000, {3}},
        {1016, {}},
        {2999, {}},
        {3000, {2}},
        {7990, {}},
        {8005, {1}},
        {14999, {}},
        {15000, {4}},
        {29999, {}},
        {30001, {}}, // the wrap frame starts
                     // nothing
        {30999, {}},
        {31000, {3}},
        {33000, {2}},
        {38000, {1}},
        {45000, {4}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(at(step.t), step.started) << "at " << step.t;
    }
}

TEST_F(PeekFixture, ALateFrameStartsEverythingDueInScheduleOrder) {
    EXPECT_EQ(at(9000), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(at(20000), (std::vector<int>{4}));
}

TEST_F(PeekFixture, EachStartPutsOneAgentOnTheUpdateList) {
    // The agents run in the application's own passes from here on: after the
    // first piece's 2 s it has left the collection again.
    ui.advance(1000);
    dispatcher->update(ui.app(), 1000);
    ASSERT_EQ(collection->size(), 1u);
    ui.resetRedraws();
    ui.advance(1000);
    EXPECT_EQ(collection->size(), 1u);
    EXPECT_GT(ui.redraws(), 0);
    ui.advance(1001);
    EXPECT_EQ(collection->size(), 0u);
    // The agent took itself off: later passes ask for no redraw.
    ui.advance(16);
    ui.resetRedraws();
    ui.advance(16);
    EXPECT_EQ(ui.redraws(), 0);
}

TEST(PeekBloop, FollowsItsPathAndEndsOnlyPastItsDuration) {
    RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath());
    path->addKeyFrame(Vector3(-64, 190, 0), Vector3(1, 1, 1), -1.0f, 1);
    path->addKeyFrame(Vector3(40, 190, 0), Vector3(1, 1, 1), 1.0f, 1);
    RefPtr<PeekBloop> peek =
        RefPtr<PeekBloop>::adopt(new PeekBloop(BloopDesc(3, 0), path.get(), 2000));
    EXPECT_FLOAT_EQ(peek->getPosition().x, -64);
    EXPECT_FLOAT_EQ(peek->getRotation(), -1.0f);
    EXPECT_FALSE(peek->update(1000));
    EXPECT_FLOAT_EQ(peek->getPosition().x, -12);
    EXPECT_FALSE(peek->update(2000));
    EXPECT_FLOAT_EQ(peek->getPosition().x, 40);
    // Past the end it stays at the path's end and reports it.
    EXPECT_TRUE(peek->update(2001));
    EXPECT_FLOAT_EQ(peek->getPosition().x, 40);
    EXPECT_FLOAT_EQ(peek->getRotation(), 1.0f);
}

TEST(PeekBloopAgent, TheFinalUpdateRemovesThePeekBeforeTheFrameIsDrawn) {
    UiApp ui;
    RefPtr<PeekBloopCollection> collection =
        RefPtr<PeekBloopCollection>::adopt(new PeekBloopCollection());
    RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath());
    path->addKeyFrame(Vector3(0, 0, 0), Vector3(1, 1, 1), 0, 1);
    path->addKeyFrame(Vector3(10, 0, 0), Vector3(1, 1, 1), 0, 1);
    RefPtr<PeekBloop> peek =
        RefPtr<PeekBloop>::adopt(new PeekBloop(BloopDesc(1, 0), path.get(), 500));
    RefPtr<PeekBloop> other =
        RefPtr<PeekBloop>::adopt(new PeekBloop(BloopDesc(2, 0), path.get(), 500));
    collection->add(peek.get());
    collection->add(other.get());
    RefPtr<PeekBloopAgent> agent =
        RefPtr<PeekBloopAgent>::adopt(new PeekBloopAgent(peek.get(), collection.get()));
    ui.app()->addUpdateHandler(agent.get());
    ui.resetRedraws();
    agent->update(ui.app(), 500);
    EXPECT_EQ(collection->size(), 2u);
    EXPECT_TRUE(agent->isAttached());
    agent->update(ui.app(), 501);
    EXPECT_EQ(kinds(*collection), (std::vector<int>{2}));
    EXPECT_FALSE(agent->isAttached());
    EXPECT_EQ(ui.redraws(), 2);
}

} // namespace
