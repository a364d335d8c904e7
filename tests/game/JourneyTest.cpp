// Journey: the level table with its pictures and tracks, the map after
// every third level, the skulls of each level, and the saved place that a
// continued journey starts from, through "Progress.dat" and back.

#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameAssets.h"
#include "game/JourneyRules.h"
#include "game/RulesFactory.h"
#include "records/HighScoreList.h"
#include "records/ProgressStore.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The host gets this key and the tests read the store with it, so a saved place is found only
// while both agree. The last value matches the difficulty set in journey.
const GameTypeKey kJourneyKey(0, GameModes::kJourney, 2);

// The seed is the game number. With continueGame set, the rules look for a saved place; otherwise
// the journey starts at its first level.
GameParams journey(uint32_t seed = 12345, bool continueGame = false) {
    GameParams params;
    params.mode = GameModes::kJourney;
    params.difficulty = 2;
    params.seed = seed;
    params.continueGame = continueGame ? 1 : 0;
    return params;
}

// A journey whose rules are moved to a level by hand, with a game of it.
struct Journey {
    explicit Journey(int32_t level = 0, uint32_t seed = 12345) : host(kJourneyKey) {
        host.setProgressStore(&progress);
        rules = RefPtr<JourneyRules>::adopt(new JourneyRules(journey(seed), &host));
        // Levels count from 0, so 6 stands for the seventh. The rules move on before the game is
        // made, because the game deals its board from the level the rules are at.
        for (int32_t i = 0; i < level; ++i) {
            rules->nextLevel();
        }
        game.reset(new Game(&services, &host, rules.get(), seed, 0));
    }

    // Members are destroyed in reverse order: the game goes first, then the rules, the host and
    // the store, and the services last. The game and the rules hold pointers to the others, so
    // keep this order.
    FakeGameServices services;
    ProgressStore progress;
    RecordingGameHost host;
    RefPtr<JourneyRules> rules;
    std::unique_ptr<Game> game;
};

class RecordingAssets : public GameAssets {
public:
    // Ids count up from 101 because the size is taken after the path is added. The map test uses
    // this to recognize the first picture.
    int32_t addResource(const String& path) override {
        paths.push_back(path.c_str());
        return 100 + static_cast<int32_t>(paths.size());
    }
    std::vector<std::string> paths;
};

} // namespace

// Compares the values of every level with a copy of the table, then steps past its end. Levels are
// counted from 0 here, and only the messages count from 1.
TEST(JourneyRules, EveryLevelThroughTheQueries) {
    struct Row {
        int32_t danger, columns, rows, starting, skulls, shots;
    };
    const Row table[] = {
        {16, 8, 10, 4, 0, 75},   {15, 9, 10, 4, 0, 80},   {14, 10, 10, 4, 0, 85},
        {13, 13, 10, 5, 0, 100}, {12, 14, 10, 5, 0, 100}, {11, 15, 10, 5, 0, 100},
        {8, 16, 14, 8, 0, 150},  {8, 17, 14, 8, 0, 150},  {8, 16, 14, 8, 0, 150},
        {7, 14, 14, 8, 4, 200},  {7, 14, 14, 8, 5, 200},  {7, 15, 14, 8, 6, 200},
        {6, 15, 14, 9, 7, 230},  {6, 16, 14, 9, 8, 260},  {6, 17, 14, 9, 9, 300},
        {6, 17, 14, 9, 9, 300},  {6, 17, 14, 9, 9, 300},  {6, 17, 14, 9, 9, 300},
    };
    const char* const tracks[] = {
        "BGM/Poppy Breeze.ogg", "BGM/Kelmora's Catch Of The Day.ogg", "BGM/Wexed Forest.ogg",
        "BGM/Tobo's Glide.ogg", "BGM/Bristly Pyramids.ogg",           "BGM/Rudy's City Diner.ogg",
    };
    // The queries and nextLevel get along without a host here. The large number checks that the
    // title shows the seed in full.
    JourneyRules rules(journey(2147483647u), nullptr);
    // Twenty levels: after the eighteenth the last row goes on.
    for (int32_t level = 0; level < 20; ++level) {
        // Passes 18 and 19 lie beyond the table and expect row 17 again, also from getLevel.
        const int32_t row = level < 18 ? level : 17;
        const Row& r = table[row];
        const std::string name = "level " + std::to_string(level + 1);
        EXPECT_EQ(rules.getLevel(), row) << name;
        EXPECT_EQ(rules.getDangerSteps(), r.danger) << name;
        EXPECT_EQ(rules.getColumns(), r.columns) << name;
        EXPECT_EQ(rules.getRows(), r.rows) << name;
        EXPECT_EQ(JourneyRules::levelValues(row).startingRows, r.starting) << name;
        EXPECT_EQ(JourneyRules::levelValues(row).skulls, r.skulls) << name;
        EXPECT_EQ(rules.getShotAllowance(), r.shots) << name;
        EXPECT_EQ(std::string(rules.getBackgroundPath().c_str()),
                  "Images/journey/bg" + std::to_string(row) + ".png")
            << name;
        // Each track lasts three levels: rows 6 to 8 give index 2, and the last row gives 17 / 3 =
        // 5.
        EXPECT_STREQ(rules.getMusicPath().c_str(), tracks[row / 3]) << name;
        EXPECT_STREQ(rules.getTitle().c_str(), "#2147483647") << name;
        EXPECT_TRUE(rules.hasNextLevel()) << name;
        rules.nextLevel();
    }
}

TEST(JourneyRules, TheMapFollowsEveryThirdLevelUpToTheFifteenth) {
    RecordingAssets assets;
    Journey play;
    play.rules->addAssets(&assets);
    EXPECT_EQ(assets.paths,
              (std::vector<std::string>{"Images/journey/map.png", "Images/journey/lines.png",
                                        "Images/journey/lines_glow.png"}));
    std::vector<int32_t> mapAfter;
    // Runs on to 21 so that levels 18 and 21, also multiples of three, show that no map comes
    // after the fifteenth.
    for (int32_t level = 1; level <= 21; ++level) {
        // The counts before the call tell what this level added, as the host keeps its records
        // over the whole loop.
        const size_t maps = play.host.mapLegs().size();
        const int nexts = play.host.nextLevelCalls();
        play.game->setScore(level * 100);
        play.rules->levelDone(&play.services, play.game.get(), &play.host);
        EXPECT_EQ(play.rules->getLevelStartScore(), level * 100);
        if (play.host.mapLegs().size() > maps) {
            mapAfter.push_back(level);
            // The leg is the number of the map, so level 3 gives 1 and level 15 gives 5.
            EXPECT_EQ(play.host.mapLegs().back(), level / 3) << level;
            EXPECT_EQ(play.host.lastMapImage(), 101) << "the map picture's id";
            // A level ends either in a map or in a direct call for the next level. Both at once
            // would skip a level when the map closed.
            EXPECT_EQ(play.host.nextLevelCalls(), nexts) << "the map goes on when it closes";
        } else {
            EXPECT_EQ(play.host.nextLevelCalls(), nexts + 1) << level;
        }
        // The recording host only counts the calls, so the test moves the rules on itself.
        play.rules->nextLevel();
    }
    EXPECT_EQ(mapAfter, (std::vector<int32_t>{3, 6, 9, 12, 15}));
}

TEST(JourneyRules, EachLevelScattersExactlyItsSkullsAwayFromTheLastRowAndColumn) {
    for (int32_t level = 0; level < JourneyRules::kLevelCount; ++level) {
        const SingleGameRules::Difficulty& values = JourneyRules::levelValues(level);
        // Where the skulls fall depends on the seed, so a single board would prove little. A
        // thousand boards for each level give a wrong bound a chance to show.
        for (uint32_t seed = 0; seed < 1000; ++seed) {
            Journey play(level, seed);
            const Board* board = play.game->getBoard();
            int32_t skulls = 0;
            for (int32_t r = 0; r < board->getStoredRows(); ++r) {
                for (int32_t c = 0; c < board->getColumns(); ++c) {
                    const BoardCell* cell = board->cellAt(r, c);
                    if (cell->desc.kind != BloopDesc::kSkull) {
                        // Any other piece has to lie in the starting rows; below them the cells
                        // must be empty, which is kind 0.
                        EXPECT_TRUE(r < values.startingRows || cell->desc.kind == 0);
                        continue;
                    }
                    ++skulls;
                    // Level 10 starts with 8 rows and 14 columns, so its skulls may lie in rows 0
                    // to 6 and columns 0 to 12.
                    ASSERT_LT(r, values.startingRows - 1)
                        << "level " << level + 1 << " seed " << seed;
                    ASSERT_LT(c, values.columns - 1) << "level " << level + 1 << " seed " << seed;
                }
            }
            ASSERT_EQ(skulls, values.skulls) << "level " << level + 1 << " seed " << seed;
            // Skulls take the place of pieces and are not added to them: level 10 has 8 * 14 = 112
            // pieces with its 4 skulls included.
            ASSERT_EQ(board->getPieceCount(), values.startingRows * values.columns);
        }
    }
}

TEST(JourneyRules, TheGameEndStoresTheLevelAndTheScoreItBeganWith) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t startScore;
        int32_t finalScore;
        bool abandoned;
        int32_t storedLevel, storedScore;
    };
    const Case cases[] = {
        {"losing level 7 begun at 12000", 6, 12000, 15380, false, 6, 12000},
        {"abandoning level 2", 1, 900, 1000, true, 1, 900},
        {"losing the first level", 0, 0, 420, false, 0, 0},
    };
    for (const Case& c : cases) {
        Journey play(c.level);
        // The score a level begins with is the one the level before left
        // at its end (levelDone keeps it; only nextLevel moves on).
        play.game->setScore(c.startScore);
        play.rules->levelDone(&play.services, play.game.get(), &play.host);
        // The score at the end has to differ from the one at the start, or the test could not tell
        // which of the two was stored.
        play.game->setScore(c.finalScore);
        HighScoreList list;
        if (c.abandoned) {
            play.rules->gameAbandoned(&play.services, play.game.get(), &play.host, &list);
        } else {
            play.rules->gameOver(&play.services, play.game.get(), &play.host, &list, false);
        }
        const int32_t* stored = play.progress.find(kJourneyKey, 0);
        ASSERT_NE(stored, nullptr) << c.name;
        EXPECT_EQ(stored[0], c.storedLevel) << c.name;
        EXPECT_EQ(stored[1], c.storedScore) << c.name;
        // Each ending has to reach the host exactly once, either to ask for a high score or to go
        // on without one.
        EXPECT_EQ(play.host.askHighScoreCalls() + play.host.afterHighScoreCalls(), 1) << c.name;
    }
}

// A cleared level moves the saved place on as soon as its tally ends, and a
// game that ends before the next level begins (a quit under the map) goes on
// from the next level too; past the table's last row that row is played
// again, so the place stays there.
TEST(JourneyRules, AClearedLevelSavesTheNextOneAtOnce) {
    // The cases are the first level, a level that a map follows, the step onto the last row, and
    // the last row itself, which stays at 17.
    const struct {
        int32_t level;
        int32_t next;
    } cases[] = {{0, 1}, {2, 3}, {16, 17}, {17, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Journey play(c.level);
        play.game->setScore(4000);
        play.rules->levelWon(&play.services, play.game.get());
        play.rules->levelDone(&play.services, play.game.get(), &play.host);
        // The pointer is kept and read again after each later ending, so the checks below rely on
        // the store overwriting this record in place.
        const int32_t* stored = play.progress.find(kJourneyKey, 0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored[0], c.next);
        EXPECT_EQ(stored[1], 4000);
        EXPECT_EQ(play.host.placeRecordedCalls(), 1);
        HighScoreList list;
        play.rules->gameAbandoned(&play.services, play.game.get(), &play.host, &list);
        EXPECT_EQ(stored[0], c.next) << "abandoned before the next level began";
        EXPECT_EQ(stored[1], 4000);
        // Once the next level is under way, an end keeps that one.
        play.rules->nextLevel();
        // This score must not be stored: the level has to be played again from its beginning, with
        // the 4000 it started with.
        play.game->setScore(4500);
        play.rules->gameAbandoned(&play.services, play.game.get(), &play.host, &list);
        EXPECT_EQ(stored[0], c.next);
        EXPECT_EQ(stored[1], 4000) << "the score the level began with";
    }
}

// Only levels 0 to 17 are accepted. For 18, -1 and the integer limits the saved score is dropped
// together with the level, so a bad record cannot carry points into a new journey.
TEST(JourneyRules, ASavedLevelOutsideTheTableIsNoSavedProgress) {
    struct Case {
        int32_t level, score;
        int32_t expectedLevel, expectedScore;
    };
    const Case cases[] = {
        {6, 12000, 6, 12000}, {17, 40, 17, 40},      {18, 5000, 0, 0},
        {-1, 5000, 0, 0},     {INT_MAX, 5000, 0, 0}, {INT_MIN, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ProgressStore progress;
        int32_t* record = progress.get(kJourneyKey, 0);
        record[0] = c.level;
        record[1] = c.score;
        RecordingGameHost host(kJourneyKey);
        host.setProgressStore(&progress);
        FakeGameServices services;
        const RefPtr<JourneyRules> rules =
            RefPtr<JourneyRules>::adopt(new JourneyRules(journey(1, true), &host));
        Game game(&services, &host, rules.get(), 1, 0);
        EXPECT_EQ(rules->getLevel(), c.expectedLevel) << c.level;
        EXPECT_EQ(game.getScore(), c.expectedScore) << c.level;
        EXPECT_EQ(rules->getLevelStartScore(), c.expectedScore) << c.level;
        // The board has to follow the corrected level too, not the number found in the record.
        EXPECT_EQ(game.getBoard()->getColumns(),
                  JourneyRules::levelValues(c.expectedLevel).columns);
    }
}

TEST(JourneyRules, AContinuedJourneyDrawsANewBoardFromTheNewNumber) {
    ProgressStore progress;
    // Both passes continue from this one place, so only the game number can make their boards
    // differ.
    progress.get(kJourneyKey, 0)[0] = 9;
    progress.get(kJourneyKey, 0)[1] = 20000;
    std::string boards[2];
    const uint32_t seeds[2] = {12345, 777};
    for (int i = 0; i < 2; ++i) {
        RecordingGameHost host(kJourneyKey);
        host.setProgressStore(&progress);
        FakeGameServices services;
        const RefPtr<JourneyRules> rules =
            RefPtr<JourneyRules>::adopt(new JourneyRules(journey(seeds[i], true), &host));
        Game game(&services, &host, rules.get(), seeds[i], 0);
        boards[i] = drawBoard(*game.getBoard());
        EXPECT_EQ(game.getScore(), 20000);
    }
    EXPECT_NE(boards[0], boards[1]);
}

// Lose, save, load into a fresh store: the menu finds a game to continue
// and new rules resume it.
TEST(JourneyRules, ALostJourneyComesBackThroughProgressDat) {
    ScratchFolder folder;
    {
        // The journey and its store end with this block, so what is loaded afterwards can only
        // come from the saved file.
        Journey play(6);
        play.game->setScore(12000);
        play.rules->levelDone(&play.services, play.game.get(), &play.host);
        play.game->setScore(13750);
        play.rules->gameOver(&play.services, play.game.get(), &play.host, nullptr, false);
        ASSERT_TRUE(saveProgress(play.progress, folder.folder()));
    }
    ProgressStore loaded;
    loadProgress(loaded, folder.folder());
    const int32_t* saved = loaded.find(kJourneyKey, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_GT(saved[1], 0) << "the menu offers to continue";

    RecordingGameHost host(kJourneyKey);
    host.setProgressStore(&loaded);
    FakeGameServices services;
    const RefPtr<JourneyRules> rules =
        RefPtr<JourneyRules>::adopt(new JourneyRules(journey(99, true), &host));
    Game game(&services, &host, rules.get(), 99, 0);
    // Level index 6 was lost, which is the seventh level. Its picture is numbered from 0, its
    // track is 6 / 3 = 2, and row 6 of the table has 16 columns.
    EXPECT_EQ(rules->getLevel() + 1, 7);
    EXPECT_EQ(game.getScore(), 12000);
    EXPECT_STREQ(rules->getBackgroundPath().c_str(), "Images/journey/bg6.png");
    EXPECT_STREQ(rules->getMusicPath().c_str(), "BGM/Wexed Forest.ogg");
    EXPECT_EQ(game.getBoard()->getColumns(), 16);

    // A fresh journey lost on its first level leaves nothing to continue.
    Journey fresh;
    fresh.game->setScore(300);
    fresh.rules->gameOver(&fresh.services, fresh.game.get(), &fresh.host, nullptr, false);
    // The 300 points were made within the level, which began with 0. The stored score is therefore
    // 0, and the offer to continue needs more than that.
    EXPECT_EQ(fresh.progress.find(kJourneyKey, 0)[1], 0);
}

// Through the runner's level flow: a level cleared with its tally goes on
// to the next with the score and the statistics, seeded with the clock.
TEST(JourneyRules, AClearedLevelGoesOnWithTheScore) {
    GameRunSetup setup;
    setup.params = journey(5);
    setup.magicChance = 0;
    GameRunner runner(setup);
    Game* first = runner.game();
    // Clears the dealt board down to one piece, with all edits inside one update.
    first->getBoard()->beginUpdate();
    for (int32_t r = 0; r < first->getBoard()->getStoredRows(); ++r) {
        for (int32_t c = 0; c < first->getBoard()->getColumns(); ++c) {
            if (first->getBoard()->isOccupied(r, c)) {
                first->getBoard()->removePiece(r, c);
            }
        }
    }
    first->getBoard()->addPiece(0, 0, BloopDesc(1, 0));
    first->getBoard()->endUpdate();
    first->setScore(777);
    first->getStats().bounceCount = 5;
    // Ends the level directly, without a shot. awaitLevel then runs the tally and waits for the
    // next game.
    first->win();
    std::string error;
    ASSERT_TRUE(runner.awaitLevel(&error)) << error;
    Game* second = runner.game();
    EXPECT_NE(second, first);
    EXPECT_EQ(runner.getLevelsStarted(), 2);
    // The tally added its bonuses before the level ended.
    EXPECT_GT(second->getScore(), 777);
    EXPECT_EQ(second->getStats().bounceCount, 5);
    // The second row of the level table has 9 columns and the first has 8, so the new board
    // belongs to the next level.
    EXPECT_EQ(second->getBoard()->getColumns(), 9);
    EXPECT_EQ(dynamic_cast<JourneyRules*>(runner.rules())->getLevelStartScore(),
              second->getScore());
    EXPECT_TRUE(second->isCannonReady());
}
