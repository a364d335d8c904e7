/*
 * Checks the paths that pieces and effects follow, each of which turns a time t from 0 to 1 into
 * an offset from the start, a scale and a rotation. The tests build a path from segments, control
 * points or key frames and compare it with values worked out by hand, mostly in tables of t and
 * result. They also pin down the edges: t outside the range, paths with nothing in them, and
 * durations that are zero or left for the path to work out.
 */
#include "game/BCurvePath.h"
#include "game/ClearPath.h"
#include "game/FallPath.h"
#include "game/GameMath.h"
#include "game/TravelPath.h"
#include "game/TweenPath.h"
#include "game/VecPath.h"

#include <gtest/gtest.h>

namespace {

// Compares each component on its own and prints t, so a failure inside a table loop can be traced
// to its row.
void expectNear(const Vector3& actual, const Vector3& expected, const char* what, float t) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " at t = " << t;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " at t = " << t;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " at t = " << t;
}

} // namespace

TEST(VecPath, WalksTheSegmentsByLength) {
    VecPath path;
    path.addSegment(Vector3(0, -100, 0));
    path.addSegment(Vector3(300, 0, 0));
    EXPECT_EQ(path.getLength(), 400.0f);
    // t is a share of the total length of 400, not of the number of segments. The corner after 100
    // units is therefore at t = 0.25, and t = 0.5 is 200 units along, 100 into the second segment.
    // Values of t outside 0 to 1 stick to the nearer end.
    const struct {
        float t;
        Vector3 expected;
    } cases[] = {
        {0.0f, {0, 0, 0}},      {0.125f, {0, -50, 0}},  {0.25f, {0, -100, 0}},
        {0.5f, {100, -100, 0}}, {1.0f, {300, -100, 0}}, {1.5f, {300, -100, 0}},
        {-1.0f, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        expectNear(path.position(c.t), c.expected, "position", c.t);
    }
    EXPECT_EQ(path.scale(0.5f), Vector3(1, 1, 1));
    EXPECT_EQ(path.rotation(0.5f), 0.0f);
}

TEST(VecPath, EmptyAndZeroLengthSegmentsStayAtTheStart) {
    VecPath empty;
    EXPECT_EQ(empty.position(0.0f), Vector3(0, 0, 0));
    EXPECT_EQ(empty.position(0.7f), Vector3(0, 0, 0));
    VecPath zero;
    // With a total length of 0, finding the share of a segment must not divide by it: a NaN would
    // compare unequal to everything and fail here.
    zero.addSegment(Vector3(0, 0, 0));
    EXPECT_EQ(zero.position(0.5f), Vector3(0, 0, 0));
    EXPECT_EQ(zero.position(1.0f), Vector3(0, 0, 0));
}

// The first point only bends the curve, which does not pass through it; the second is the end. At
// t = 0.5 the weights are 1/2 and 1/4, so x = 5 + 5 = 10 and y = -25 + 75 = 50. The spin grows
// evenly with t up to the angle given.
TEST(FallPath, QuadraticCurveWithSpin) {
    FallPath path(Vector3(10, -50, 0), Vector3(20, 300, 0), PI);
    expectNear(path.position(0.0f), Vector3(0, 0, 0), "position", 0);
    expectNear(path.position(0.5f), Vector3(10, 50, 0), "position", 0.5f);
    expectNear(path.position(1.0f), Vector3(20, 300, 0), "position", 1);
    EXPECT_FLOAT_EQ(path.rotation(0.5f), PI / 2);
    BCurvePath curve(Vector3(10, -50, 0), Vector3(20, 300, 0));
    expectNear(curve.position(0.5f), Vector3(10, 50, 0), "curve", 0.5f);
    EXPECT_EQ(curve.rotation(1.0f), 0.0f);
}

TEST(ClearPath, ShrinksWhileTurningOnce) {
    ClearPath path;
    EXPECT_EQ(path.position(0.7f), Vector3(0, 0, 0));
    EXPECT_EQ(path.scale(0.0f), Vector3(1, 1, 1));
    // Only x and y shrink to nothing; z keeps its scale of 1.
    EXPECT_EQ(path.scale(1.0f), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(path.rotation(1.0f), 2 * PI);
}

TEST(TweenPath, KeyFrameTiming) {
    const Vector3 one(1, 1, 1);
    struct Case {
        const char* name;
        // Entry k is the time taken to get from frame k - 1 to frame k, which is why the first
        // entry counts for nothing.
        std::vector<float> durations;
        float t;
        float expectedX; // frame k sits at x = 10 k
    };
    // For (1,1,2,1) the total is 1 + 2 + 1 = 4, which puts the frames at 0, 1/4, 3/4 and 1. At t =
    // 0.5 the path is 1 into a stretch of 2, halfway from 10 to 20. For (1,1,0,1) the total is 2
    // and frames 1 and 2 both sit at t = 0.5, where the later one wins.
    const Case cases[] = {
        {"two frames span all of t", {0, 1}, 0.0f, 0},
        {"two frames span all of t", {0, 1}, 0.5f, 5},
        {"two frames span all of t", {0, 1}, 1.0f, 10},
        {"first duration is ignored", {7, 1}, 0.5f, 5},
        {"(1,1,2,1) second frame at a quarter", {1, 1, 2, 1}, 0.25f, 10},
        {"(1,1,2,1) between second and third", {1, 1, 2, 1}, 0.5f, 15},
        {"(1,1,2,1) third frame at three quarters", {1, 1, 2, 1}, 0.75f, 20},
        {"(1,1,2,1) end", {1, 1, 2, 1}, 1.0f, 30},
        {"never past the last frame", {1, 1, 2, 1}, 1.5f, 30},
        {"a zero duration is a jump", {1, 1, 0, 1}, 0.49f, 9.8f},
        {"a zero duration is a jump", {1, 1, 0, 1}, 0.5f, 20},
        {"one frame holds still", {3}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        TweenPath path;
        for (size_t k = 0; k < c.durations.size(); ++k) {
            path.addKeyFrame(Vector3(10.0f * static_cast<float>(k), 0, 0), one,
                             static_cast<float>(k), c.durations[k]);
        }
        EXPECT_NEAR(path.position(c.t).x, c.expectedX, 1e-4f) << c.name << " at t = " << c.t;
        // Frame k has rotation k and x = 10 k, so one expected column serves for both.
        EXPECT_NEAR(path.rotation(c.t), c.expectedX / 10.0f, 1e-5f) << c.name;
        EXPECT_EQ(path.scale(c.t), one) << c.name;
    }
}

TEST(TweenPath, WithoutFramesStaysAtZero) {
    TweenPath path;
    EXPECT_EQ(path.position(0.5f), Vector3(0, 0, 0));
    // Scale is zero here as well, unlike an unscaled path such as VecPath, which gives one.
    EXPECT_EQ(path.scale(0.5f), Vector3(0, 0, 0));
}

TEST(TravelPath, PauseThenMove) {
    TravelPath path;
    // A segment without length but with a duration of 200 ms is a pause.
    path.addSegment(Vector3(0, 0, 0), 0.0f, 200.0f, 0.0f);
    // A duration of -1 is worked out from the speed, in units per second: -160 / -800 is 0.2 s, or
    // 200 ms. Together with the pause that makes 400, so the move begins at t = 0.5 and is half
    // done at 0.75.
    path.addSegment(Vector3(-160, 0, 0), -800.0f, -1.0f, 0.0f);
    EXPECT_EQ(path.getDuration(), 400.0f);
    const struct {
        float t, x;
    } cases[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, -80}, {1.0f, -160}, {2.0f, -160}};
    for (const auto& c : cases) {
        EXPECT_NEAR(path.position(c.t).x, c.x, 1e-3f) << "t = " << c.t;
    }
}

TEST(TravelPath, AccelerationAndZeroSpeed) {
    TravelPath path;
    // 100 ms accelerating from 0 at 0.02 units/ms^2: 100 units.
    path.addSegment(Vector3(100, 0, 0), 0.0f, 100.0f, 0.02f);
    // Half of the time gives a quarter of the way: 0.02 * 50 * 50 / 2 = 25.
    EXPECT_NEAR(path.position(0.5f).x, 25.0f, 1e-3f);
    TravelPath still;
    // No speed given: one unit per ms.
    still.addSegment(Vector3(50, 0, 0), 0.0f, -1.0f, 5.0f);
    // The acceleration of 5 does not shorten the segment.
    EXPECT_EQ(still.getDuration(), 50.0f);
}
