// The robot, the elevator and the bubbles: their timing on boards of every
// width, the pace they set for the cannon, and games that go away mid-walk.

#include "game/BloopBubbleMover.h"
#include "game/BubbleActor.h"
#include "game/CharacterTiming.h"
#include "game/ElevatorActor.h"
#include "game/FrameTimeline.h"
#include "game/RobotActor.h"
#include "game/RobotMover.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A game on a board of the given width: three mixed rows, so that a few
// straight shots do not clear it.
struct WideGame {
    // The digits run 1 to 7 and shift by two from row to row, so with seven kinds no two touching
    // cells match. Row 0 starts 1 2 3, row 1 starts 3 4 5, row 2 starts 5 6 7, and a cell differs
    // from those below it by one to three steps. No ready-made groups can therefore speed up a
    // clear.
    explicit WideGame(int32_t columns) : services(new FakeGameServices) {
        GameParams params;
        params.difficulty = 5;
        params.customColumns = columns;
        params.customRows = 12;
        params.customDangerSteps = 1000;
        params.seed = 99;
        services->setMagicChance(0);
        std::vector<std::string> picture(3);
        for (int32_t r = 0; r < 3; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                picture[static_cast<size_t>(r)] += (c == 0 ? "" : " ");
                picture[static_cast<size_t>(r)] += static_cast<char>('1' + (c + 2 * r) % 7);
            }
        }
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, picture));
        game.reset(new Game(services.get(), &host, rules.get(), params.seed, 0));
        game->start();
    }
    Board* board() { return game->getBoard(); }
    // Game gets raw pointers to the services, the host and the rules. Members are destroyed in
    // reverse order, so game must stay the last one declared, or its destructor would run after
    // the objects it points to have gone.
    std::unique_ptr<FakeGameServices> services;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    std::unique_ptr<Game> game;
};

TEST(FrameTimelineTest, FindsTheFirstEntryReachingTheTime) {
    FrameTimeline timeline;
    // An empty timeline has no entry to find and answers 0.
    EXPECT_EQ(timeline.frameAt(5), 0);
    for (int32_t f = 0; f < 7; ++f) {
        timeline.add(f, 13);
    }
    EXPECT_EQ(timeline.getTotal(), 91);
    // An entry's end time still belongs to that entry: with 13 ms each, 13 gives entry 0 and 14
    // gives entry 1. Times past the total of 91, such as 500, stay on the last entry, 6.
    const int32_t cases[][2] = {{0, 0}, {13, 0}, {14, 1}, {78, 5}, {79, 6}, {91, 6}, {500, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeline.frameAt(c[0]), c[1]) << c[0];
    }
}

TEST(CharacterTimingTest, WalksAndCarriesAtTheBoardsPace) {
    struct Case {
        int32_t columns;
        float dx;
        float walk;
        float carry;
    };
    // The bubble reaches the cannon 2.25 ms after the robot's half-way point.
    const Case cases[] = {{17, -342.4f, 615.5f, 310.0f}, {7, -22.4f, 215.5f, 110.0f}};
    // The two rows fix the slope as well as the values. Ten more columns add 320 units of way and
    // 400 ms of walk, which is 0.8 units per millisecond, and 200 ms of carrying.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        WideGame play(c.columns);
        EXPECT_NEAR(CharacterTiming::robotWalk(play.game->getSize()), c.dx, 1e-3f);
        EXPECT_NEAR(play.game->getRobot()->getMover()->getDuration(), c.walk, 1e-2f);
        EXPECT_NEAR(play.game->getBubble()->getMover()->getDuration(), c.carry, 1e-2f);
        // This checks the table itself, not the game: 310 - 615.5 / 2 and 110 - 215.5 / 2 both
        // give 2.25. Whoever changes a walk time must change the carry time with it.
        EXPECT_NEAR(c.carry - c.walk / 2.0f, 2.25f, 1e-2f);
        EXPECT_EQ(play.game->getBubble()->getDepth(), 292);
    }
}

TEST(CharacterTimingTest, ElevatorDipsAndTheIncomingBubbleRises) {
    WideGame play(17);
    play.game->reload();
    std::vector<int32_t> frames;
    float deepest = 0.0f;
    // Each pass steps first and reads afterwards. At e = 0 the bubble still stands at its starting
    // height of 292, so e is the time since the movement began, not the number of steps taken.
    for (uint32_t e = 0; e <= 700; ++e) {
        play.services->step(1);
        const float y = play.game->getElevator()->getPosition().y;
        deepest = std::max(deepest, y);
        // Half-way through its 150 ms the elevator is at its lowest point, 146, which is half the
        // height the incoming bubble has to rise.
        if (e == 75) {
            EXPECT_NEAR(y, 146.0f, 1.0f);
        }
        if (e == 0) {
            EXPECT_NEAR(play.game->getIncomingBubble()->getPosition().y, 292.0f, 1e-3f);
        }
        if (e == 150) {
            EXPECT_NEAR(y, 0.0f, 1e-3f);
            EXPECT_NEAR(play.game->getIncomingBubble()->getPosition().y, 0.0f, 1e-3f);
        }
        const int32_t frame = play.game->getRobot()->getFrame();
        // Only changes are recorded, so a frame shown for many milliseconds counts once. That is
        // also why the 6 at the turn appears a single time in the expected list.
        if (frames.empty() || frames.back() != frame) {
            frames.push_back(frame);
        }
    }
    EXPECT_NEAR(deepest, 146.0f, 1.0f);
    // Out to the cannon and back: 0 to 6 from the start, 6 to 0 at the turn.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(play.game->getRobot()->isAtPost());
}

TEST(CharacterPaceTest, EveryShotIsDeliveredAndWideBoardsFireOncePerWalk) {
    for (const int32_t columns : {5, 6, 7, 17}) {
        SCOPED_TRACE(columns);
        WideGame play(columns);
        RobotActor* robot = play.game->getRobot();
        int shots = 0;
        for (int shot = 0; shot < 6; ++shot) {
            uint32_t waited = 0;
            while (!play.game->isCannonReady() && !play.game->isEnded()) {
                // The limit turns a cannon that is not reloaded into a failure instead of an
                // endless loop.
                ASSERT_LT(waited, 2000u) << "the cannon stayed empty after shot " << shot;
                play.services->step(1);
                ++waited;
            }
            // A lucky run of shots may end the level before the sixth, and then no cannon piece is
            // to be expected. The test therefore counts the shots it really fired.
            if (play.game->isEnded()) {
                break;
            }
            ASSERT_FALSE(play.game->getCannonPiece().isEmpty());
            if (columns >= 7) {
                // Never again before the robot has turned at the cannon.
                EXPECT_EQ(robot->getState(), 1) << shot;
            }
            play.game->fire();
            ++shots;
        }
        // The robot may still be walking after the last shot. The walks are compared with the
        // shots only once it is back at its post, or after 2000 ms at the latest.
        for (int i = 0; i < 2000 && !robot->isAtPost(); ++i) {
            play.services->step(1);
        }
        EXPECT_GE(shots, 3);
        EXPECT_EQ(robot->getWalkCount(), shots);
    }
}

TEST(CharacterLifetimeTest, AGameGoneMidWalkLeavesNothingRunning) {
    for (const uint32_t after : {50u, 150u, 300u}) {
        SCOPED_TRACE(after);
        WideGame play(17);
        play.game->fire();
        for (uint32_t e = 0; e < after; ++e) {
            play.services->step(1);
        }
        ASSERT_GT(play.services->getUpdateHandlerCount(), 0);
        // Only the game is destroyed here. The services live on, so their handler count shows
        // whether actors and movers signed off.
        play.game.reset();
        EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
        // Another 1600 ms of clock would run anything that still pointed into the destroyed game.
        for (int i = 0; i < 100; ++i) {
            play.services->step(16);
        }
    }
}

} // namespace
