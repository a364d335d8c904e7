// Armageddon: its difficulty table, the danger that time adds, the rows a
// full danger bar pushes in, and the timer's life, which must end with its
// level so that it never reads a game the screen has deleted.

#include "game/ArmageddonRules.h"
#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/DangerTimer.h"
#include "game/Game.h"
#include "game/RulesFactory.h"
#include "records/HighScoreList.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingGameHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

GameParams armageddon(int32_t difficulty, uint32_t seed = 7) {
    GameParams params;
    params.mode = GameModes::kArmageddon;
    params.difficulty = difficulty;
    params.seed = seed;
    return params;
}

// A level of Armageddon on its own services, as the game screen holds it:
// the rules outlive the game, and the game can be deleted first.
struct Level {
    explicit Level(int32_t difficulty, uint32_t seed = 7)
        : host(GameTypeKey(0, GameModes::kArmageddon, difficulty)) {
        rules = RefPtr<ArmageddonRules>::adopt(new ArmageddonRules(armageddon(difficulty, seed)));
        game.reset(new Game(&services, &host, rules.get(), seed, 0));
    }
    void step(uint32_t ms, int times = 1) {
        for (int i = 0; i < times; ++i) {
            services.step(ms);
        }
    }

    FakeGameServices services;
    RecordingGameHost host;
    RefPtr<ArmageddonRules> rules;
    std::unique_ptr<Game> game;
};

// The lines of drawBoard above the hidden rows.
std::vector<std::string> visibleRows(const std::string& board) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < board.size()) {
        const size_t end = board.find('\n', start);
        const std::string line = board.substr(start, end - start);
        if (line == "--") {
            break;
        }
        rows.push_back(line);
        start = end + 1;
    }
    return rows;
}

} // namespace

TEST(ArmageddonRules, EveryDifficultyThroughTheQueries) {
    struct Case {
        int32_t difficulty;
        int32_t danger;
        float rate;
        int32_t columns, rows, starting, skulls;
        float chance;
        int32_t divisor;
    };
    const Case cases[] = {
        {0, 16, 0.1f, 8, 10, 4, 0, 0.0f, 125},
        {1, 12, 0.1f, 13, 10, 5, 0, 0.0f, 125},
        {2, 13, 0.2f, 15, 14, 8, 0, 0.0f, 350},
        {3, 12, 0.3f, 14, 14, 8, 6, 0.05f, 400},
        {4, 10, 0.3f, 12, 14, 9, 9, 0.1f, 450},
        // Outside the menu's range: played as Medium.
        {-1, 13, 0.2f, 15, 14, 8, 0, 0.0f, 350},
        {6, 13, 0.2f, 15, 14, 8, 0, 0.0f, 350},
    };
    for (const Case& c : cases) {
        ArmageddonRules rules(armageddon(c.difficulty, 2147483647u));
        const ArmageddonRules::Difficulty& v = rules.getValues();
        EXPECT_EQ(rules.getDangerSteps(), c.danger) << c.difficulty;
        EXPECT_EQ(v.rate, c.rate) << c.difficulty;
        EXPECT_EQ(rules.getColumns(), c.columns) << c.difficulty;
        EXPECT_EQ(rules.getRows(), c.rows) << c.difficulty;
        EXPECT_EQ(v.startingRows, c.starting) << c.difficulty;
        EXPECT_EQ(v.skulls, c.skulls) << c.difficulty;
        EXPECT_EQ(v.skullChance, c.chance) << c.difficulty;
        // The divisor is also the allowance the bonus counts against.
        EXPECT_EQ(rules.getShotAllowance(), c.divisor) << c.difficulty;
        EXPECT_STREQ(rules.getTitle().c_str(), "#2147483647");
        EXPECT_FALSE(rules.hasNextLevel());
        EXPECT_TRUE(rules.getBackgroundPath().empty());
        EXPECT_TRUE(rules.getMusicPath().empty());
    }
}

TEST(ArmageddonRules, CustomTakesTheRecordsSizesAndCutsTheStartingRows) {
    struct Case {
        int32_t rows, starting, expected;
    };
    for (const Case& c : {Case{10, 12, 10}, Case{10, 7, 7}}) {
        GameParams params = armageddon(5);
        params.customRows = c.rows;
        params.customColumns = 9;
        params.customStartingRows = c.starting;
        params.customSkulls = 3;
        params.customDangerSteps = 20;
        ArmageddonRules rules(params);
        EXPECT_EQ(rules.getValues().startingRows, c.expected);
        EXPECT_EQ(rules.getRows(), c.rows);
        EXPECT_EQ(rules.getColumns(), 9);
        EXPECT_EQ(rules.getValues().skulls, 3);
        EXPECT_EQ(rules.getDangerSteps(), 20);
        EXPECT_EQ(rules.getValues().rate, 0.2f);
        EXPECT_EQ(rules.getValues().skullChance, 0.05f);
        EXPECT_EQ(rules.getShotAllowance(), 400);
    }
}

TEST(DangerTimer, TheIncrementInSinglePrecision) {
    struct Case {
        uint32_t ms;
        int32_t shots, divisor;
        float rate;
        float expected;
    };
    const Case cases[] = {
        {1000, 0, 350, 0.2f, 0.2f},
        {1000, 350, 350, 0.2f, 0.4f},
        {1000, 700, 350, 0.2f, 0.6f},
        {0, 100, 350, 0.2f, 0.0f},
        // A 16 ms frame adds danger: no integer division rounds it away.
        {16, 0, 350, 0.2f, 0.016f * 1.0f * 0.2f},
        {16, 175, 350, 0.2f, 0.016f * 1.5f * 0.2f},
        {33, 1, 125, 0.1f, 0.033f * (1.0f / 125.0f + 1.0f) * 0.1f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DangerTimer::increment(c.ms, c.shots, c.divisor, c.rate), c.expected)
            << c.ms << " ms, " << c.shots << " shots";
    }
}

// The first row comes in when the danger passes 13 at 0.2 a second: 65 s,
// whatever the frame step, and it is the same row.
TEST(DangerTimer, OnMediumWithNoShotsTheFirstRowComesAtSixtyFiveSeconds) {
    std::string rows[3];
    const uint32_t steps[3] = {1, 16, 33};
    for (int i = 0; i < 3; ++i) {
        GameRunSetup setup;
        setup.params = armageddon(2, 12345);
        setup.stepMs = steps[i];
        GameRunner runner(setup);
        const int32_t before = runner.game()->getBoard()->getPieceCount();
        uint32_t at = 0;
        while (runner.game()->getBoard()->getPieceCount() == before &&
               runner.services().getTicks() < 70000) {
            at = runner.services().getTicks();
            runner.services().step(steps[i]);
        }
        EXPECT_GE(at, 64900u) << steps[i] << " ms steps";
        EXPECT_LE(at, 65100u) << steps[i] << " ms steps";
        EXPECT_EQ(runner.game()->getBoard()->getPieceCount(), before + 15);
        const std::string board = drawBoard(*runner.game()->getBoard());
        rows[i] = board.substr(0, board.find('\n'));
        EXPECT_EQ(rows[i].find('S'), std::string::npos) << "no skulls on Medium";
    }
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(rows[2], rows[0]);
}

TEST(ArmageddonRules, AnInsertedRowDrawsAFloatAColumnAndAColourForEveryPiece) {
    for (const int32_t difficulty : {0, 1, 2, 3, 4}) {
        for (const uint32_t seed : {1u, 99u, 4242u}) {
            Level level(difficulty, seed);
            level.game->start();
            Board* board = level.game->getBoard();
            const std::string oldBoard = drawBoard(*board);
            MersenneTwister copy(*level.game->getRandom());
            const float chance = level.rules->getValues().skullChance;
            std::string expected;
            int skulls = 0;
            for (int32_t column = 0; column < board->getColumns(); ++column) {
                const float draw = copy.nextFloat();
                const uint8_t kind =
                    chance > draw ? BloopDesc::kSkull : static_cast<uint8_t>(copy.nextInt(7) + 1);
                skulls += kind == BloopDesc::kSkull ? 1 : 0;
                expected += std::string(column == 0 ? "" : " ") + kindSymbol(kind);
            }
            const size_t soundsBefore =
                level.services.getRecordingSoundPlayer()->getPlayed().size();
            ASSERT_TRUE(level.game->isCannonReady());
            level.rules->onDangerFull(&level.services, level.game.get(), board,
                                      level.game->getRandom());
            const std::string name =
                "difficulty " + std::to_string(difficulty) + " seed " + std::to_string(seed);
            const std::string now = drawBoard(*board);
            const std::string top = now.substr(0, now.find('\n'));
            EXPECT_EQ(top.substr(top.find_first_not_of(' ')), expected) << name;
            EXPECT_EQ(level.game->getRandom()->getIndex(), copy.getIndex()) << name;
            EXPECT_EQ(MersenneTwister(*level.game->getRandom()).next(), copy.next()) << name;
            if (difficulty <= 2) {
                EXPECT_EQ(skulls, 0) << name;
            }
            // The old rows moved one down, no sound, the cannon as it was.
            const std::vector<std::string> oldRows = visibleRows(oldBoard);
            const std::vector<std::string> newRows = visibleRows(now);
            ASSERT_EQ(newRows.size(), oldRows.size()) << name;
            for (size_t r = 1; r < newRows.size(); ++r) {
                EXPECT_EQ(newRows[r], oldRows[r - 1]) << name << " row " << r;
            }
            EXPECT_EQ(level.services.getRecordingSoundPlayer()->getPlayed().size(), soundsBefore);
            EXPECT_TRUE(level.game->isCannonReady()) << name;
        }
    }
}

TEST(ArmageddonRules, ARowThatOverflowsEndsTheLevelThroughTheLoss) {
    Level level(4);
    level.game->start();
    // Rows until the pile reaches below the field; each overflow is tested
    // right after the row, as the danger does.
    for (int i = 0; i < 20 && !level.game->isEnded(); ++i) {
        level.game->addDanger(static_cast<float>(level.game->getDangerLimit()) + 1.0f);
    }
    EXPECT_TRUE(level.game->isGameOver());
    EXPECT_NE(level.game->getSkullifier(), nullptr);
    EXPECT_FALSE(level.rules->isTimerAttached());
}

TEST(DangerTimer, PausedTimeAddsNothingAndRedrawsAreSpaced) {
    Level level(2);
    level.game->start();
    level.step(16, 63);
    const float before = level.game->getDanger();
    level.game->pause();
    level.step(16, 3750); // a minute
    EXPECT_EQ(level.game->getDanger(), before);
    level.game->resume();
    // The first update after the resume counts from the resume.
    level.step(16);
    EXPECT_EQ(level.game->getDanger(), before);
    level.step(16);
    EXPECT_EQ(level.game->getDanger(), before + DangerTimer::increment(16, 0, 350, 0.2f));

    // Redraws: a timer alone on its own list, at odd steps.
    FakeGameServices services;
    RecordingGameHost host;
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new ArmageddonRules(armageddon(2)));
    Game game(&services, &host, rules.get(), 1, 0);
    const RefPtr<DangerTimer> timer = RefPtr<DangerTimer>::adopt(new DangerTimer(&game, 0.2f, 350));
    int32_t redraws = 0;
    uint32_t last = 0;
    bool first = true;
    for (uint32_t now = 0; now < 2000; now += 7) {
        timer->update(nullptr, now);
        if (services.getRedrawRequests() != redraws) {
            redraws = services.getRedrawRequests();
            EXPECT_TRUE(first || now - last > DangerTimer::kRedrawMs) << now;
            first = false;
            last = now;
        }
    }
    EXPECT_GT(redraws, 30);
}

// The timer belongs to the level: a pause or a resume after its end, and
// the focus loss can bring either at any time, never brings it back.
TEST(ArmageddonRules, TheTimerNeverOutlivesItsLevel) {
    enum End { kLoss, kWin, kAbandon };
    for (const End end : {kLoss, kWin, kAbandon}) {
        for (const int pairs : {1, 2}) {
            Level level(2);
            const int32_t idle = level.services.getUpdateHandlerCount();
            level.game->start();
            EXPECT_TRUE(level.rules->isTimerAttached());
            HighScoreList list;
            if (end == kLoss) {
                level.game->lose();
            } else if (end == kWin) {
                level.game->win();
                // The game screen tells the rules of the win.
                level.rules->levelWon(&level.services, level.game.get());
            } else {
                level.rules->gameAbandoned(&level.services, level.game.get(), &level.host, &list);
            }
            const std::string name =
                "end " + std::to_string(end) + ", " + std::to_string(pairs) + " pairs";
            EXPECT_FALSE(level.rules->isTimerAttached()) << name;
            for (int i = 0; i < pairs; ++i) {
                level.game->pause();
                level.step(16);
                level.game->resume();
                level.step(16);
                EXPECT_FALSE(level.rules->isTimerAttached()) << name;
            }
            if (end != kAbandon) {
                level.rules->gameOver(&level.services, level.game.get(), &level.host, &list,
                                      end == kWin);
            }
            EXPECT_FALSE(level.rules->isTimerAttached()) << name;
            // The screen deletes the game; the rules live on a while.
            level.game.reset();
            level.step(16, 100);
            level.rules->resume(&level.services, nullptr);
            level.step(16, 10);
            EXPECT_FALSE(level.rules->isTimerAttached()) << name;
            EXPECT_LE(level.services.getUpdateHandlerCount(), idle) << name;
        }
    }
}

TEST(ArmageddonRules, APauseDuringTheFadeInLeavesOneTimer) {
    // Pause and resume before the start, or a start while paused: one timer
    // on the list either way, once play runs.
    for (const bool startWhilePaused : {false, true}) {
        Level level(2);
        const int32_t idle = level.services.getUpdateHandlerCount();
        level.game->pause();
        if (startWhilePaused) {
            level.game->start();
            EXPECT_FALSE(level.rules->isTimerAttached());
            EXPECT_EQ(level.services.getUpdateHandlerCount(), idle);
            level.game->resume();
        } else {
            level.game->resume();
            EXPECT_EQ(level.services.getUpdateHandlerCount(), idle);
            level.game->start();
        }
        EXPECT_TRUE(level.rules->isTimerAttached()) << startWhilePaused;
        EXPECT_EQ(level.services.getUpdateHandlerCount(), idle + 1) << startWhilePaused;
        level.game->resume();
        EXPECT_EQ(level.services.getUpdateHandlerCount(), idle + 1) << "a second resume";
    }
}

TEST(ArmageddonRules, RulesThatGoTakeTheTimerWithThem) {
    FakeGameServices services;
    RecordingGameHost host;
    const int32_t idle = services.getUpdateHandlerCount();
    {
        RefPtr<Rules> rules = RefPtr<Rules>::adopt(new ArmageddonRules(armageddon(3)));
        std::unique_ptr<Game> game(new Game(&services, &host, rules.get(), 3, 0));
        game->start();
        EXPECT_EQ(services.getUpdateHandlerCount(), idle + 1);
        // The screen drops its rules, then deletes the game with the rest.
        rules = RefPtr<Rules>();
        game.reset();
    }
    EXPECT_EQ(services.getUpdateHandlerCount(), idle);
    services.step(16);
}
