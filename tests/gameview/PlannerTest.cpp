// The greedy planner the scripted window games are built on. What the window
// relies on: the planned moves and clicks, replayed as input events on a
// fresh model with another cosmetic seed and other waits before each shot,
// give the same aim to the bit and the same board, score and counters after
// every shot; and the planner reaches what each window game needs.

#include "game/Game.h"
#include "game/GameParams.h"
#include "game/SingleGameRules.h"
#include "gameview/AppGameServices.h"
#include "gameview/GameplayControl.h"
#include "settings/Preferences.h"
#include "tests/support/AimPlanner.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

GameParams childGame() {
    GameParams params;
    params.difficulty = 0;
    params.seed = 12345;
    return params;
}

// The board the window's winning game is played on.
GameParams winBoard() {
    GameParams params;
    params.difficulty = 5;
    params.customRows = 10;
    params.customColumns = 8;
    params.customStartingRows = 2;
    params.customSkulls = 0;
    params.customDangerSteps = 50;
    // A deal the planner clears in 15 shots.
    params.seed = 35;
    return params;
}

uint32_t bits(float value) {
    uint32_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

bool clearsAndDrops(const PlannedShot& shot) {
    return shot.removed > 0 && shot.droppedGroups > 0;
}

// The plan as a window plays it: motion events at the warp point + dx, a
// press and a release a pass apart, on the real input handler.
void replay(const GameParams& params, const std::vector<PlannedShot>& plan, uint32_t cosmeticSeed,
            uint32_t extraWaitMs) {
    TestApplication app;
    app.getPreferences()->setValue(kPrefMagicChance, 0);
    AppGameServices services(&app);
    RecordingGameHost host(params.getGameTypeKey());
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new SingleGameRules(params));
    const std::unique_ptr<Game> owned(new Game(&services, &host, rules.get(), params.seed, 0));
    Game* game = owned.get();
    game->setSoundLookup(app.getFakeTheme());
    game->getCosmeticRandom()->seed(cosmeticSeed);
    game->start();
    const RefPtr<GameplayControl> control =
        RefPtr<GameplayControl>::adopt(new GameplayControl(nullptr, game));
    app.addInputHandler(control.get());
    const auto wait = [&app](uint32_t ms) {
        for (; ms > 0; ms -= ms < 16 ? ms : 16) {
            app.step(ms < 16 ? ms : 16);
        }
    };

    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedShot& shot = plan[i];
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        // Another phase of the robot's walk and of the 16 ms grid each time.
        wait(extraWaitMs * static_cast<uint32_t>(i % 3));
        for (uint32_t waited = 0; !game->isCannonReady() && waited < 10000; waited += 16) {
            app.step(16);
        }
        ASSERT_TRUE(game->isCannonReady());
        for (const int32_t dx : shot.moves) {
            app.queueMouseMove(400 + dx, 277, dx, 0);
        }
        app.step(16);
        ASSERT_EQ(bits(game->getAim()), bits(shot.aim));
        app.queueMouseDown(1);
        app.step(16);
        app.queueMouseUp(1);
        app.step(16);
        ASSERT_EQ(game->getShotCount(), shot.shots);
        for (uint32_t waited = 0;
             !(game->isEnded() || (game->isShotResolved() && game->isCannonReady())) &&
             waited < 10000;
             waited += 16) {
            app.step(16);
        }
        EXPECT_EQ(drawBoard(*game->getBoard()), shot.board);
        EXPECT_EQ(game->getScore(), shot.score);
        EXPECT_EQ(game->getStats().dropCount, shot.dropCount);
        EXPECT_EQ(game->isGameOver(), shot.lost);
        EXPECT_EQ(game->isEnded() && !game->isGameOver(), shot.won);
    }
    app.removeInputHandler(control.get());
}

struct PlanCase {
    const char* name;
    GameParams params;
    int maxShots;
    bool (*wanted)(const PlannedShot&);
};

// Shown by name in the test list and its messages.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.name;
}

bool won(const PlannedShot& shot) {
    return shot.won;
}

class PlannerTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlannerTest, ReachesItsGoalAndReplaysAsInputEvents) {
    const PlanCase& c = GetParam();
    std::vector<PlannedShot> plan;
    {
        AimPlanner planner(c.params);
        std::string error;
        ASSERT_TRUE(planner.planUntil(c.maxShots, c.wanted, &error)) << error;
        plan = planner.getShots();
        std::printf("%s: %zu shots, %lld trials\n", c.name, plan.size(),
                    static_cast<long long>(planner.getTrials()));
    }
    ASSERT_FALSE(plan.empty());
    EXPECT_TRUE(c.wanted(plan.back()));
    for (const PlannedShot& shot : plan) {
        EXPECT_FALSE(shot.lost);
        for (const int32_t dx : shot.moves) {
            EXPECT_LE(dx < 0 ? -dx : dx, AimPlanner::kMaxMove);
        }
    }
    replay(c.params, plan, 1, 0);
    replay(c.params, plan, 977, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Games, PlannerTest,
    ::testing::Values(PlanCase{"ChildClearAndDrop", childGame(), 20, clearsAndDrops},
                      PlanCase{"WinBoard", winBoard(), 40, won}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
