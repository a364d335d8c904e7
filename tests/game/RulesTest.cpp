/*
 * Holds the rules of a single game to fixed tables and then to what they do at the turning points
 * of a game. The first tests build SingleGameRules from a GameParams and read its getters, with no
 * game around it. The later ones call play.rules directly with the services, game, board or host
 * it works on, and read the result from the board, the recorded sounds and the counted host calls.
 * The test of the game's end also changes the shared ProfileList and has to put its old current
 * profile back.
 */
#include "assets/ThemeSlots.h"
#include "game/SingleGameRules.h"
#include "records/HighScoreList.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

GameParams withDifficulty(int32_t difficulty) {
    GameParams params;
    params.difficulty = difficulty;
    return params;
}

// A full list whose lowest entry is lowest.
HighScoreList listWithLowest(uint32_t lowest) {
    HighScoreList list;
    for (int i = 0; i < 10; ++i) {
        // The scores step down by 10 to the lowest: for 500 the first entry is 500 + 9 * 10 = 590
        // and the tenth is 500. No two are equal, so the lowest place is held by one entry.
        list.insert(String("Somebody"), lowest + static_cast<uint32_t>(9 - i) * 10, false, false);
    }
    return list;
}

} // namespace

TEST(SingleGameRules, DifficultyTable) {
    struct Case {
        int32_t difficulty;
        int32_t danger, columns, rows, starting, skulls, shots;
    };
    const Case cases[] = {
        {0, 16, 8, 10, 4, 0, 75},
        {1, 12, 13, 10, 5, 0, 100},
        {2, 8, 17, 14, 8, 0, 150},
        {3, 7, 14, 14, 8, 6, 200},
        {4, 6, 17, 14, 9, 9, 300},
        // Outside the menu's range: played as Medium.
        {-1, 8, 17, 14, 8, 0, 150},
        {6, 8, 17, 14, 8, 0, 150},
        {99, 8, 17, 14, 8, 0, 150},
    };
    for (const Case& c : cases) {
        SingleGameRules rules(withDifficulty(c.difficulty));
        // The difficulty goes into each message because all rows run through the same lines.
        // EXPECT rather than ASSERT lets one run report every wrong value of the table.
        EXPECT_EQ(rules.getDangerSteps(), c.danger) << c.difficulty;
        EXPECT_EQ(rules.getColumns(), c.columns) << c.difficulty;
        EXPECT_EQ(rules.getRows(), c.rows) << c.difficulty;
        EXPECT_EQ(rules.getStartingRows(), c.starting) << c.difficulty;
        EXPECT_EQ(rules.getSkulls(), c.skulls) << c.difficulty;
        EXPECT_EQ(rules.getShotAllowance(), c.shots) << c.difficulty;
    }
}

TEST(SingleGameRules, CustomValuesWithStartingRowsClamped) {
    struct Case {
        int32_t rows, starting, expectedStarting;
    };
    // Starting rows are limited from above by the rows: 12 in a field of 10 becomes 10, while 7
    // and 10 stay. There is no lower limit, so -3 comes back as -3.
    const Case cases[] = {{10, 12, 10}, {10, 7, 7}, {10, 10, 10}, {5, -3, -3}};
    for (const Case& c : cases) {
        // Difficulty 5 is the one that reads the custom fields; the table above shows 6 already
        // falling back to Medium. The shot allowance has no custom field and is a fixed 200.
        GameParams params = withDifficulty(5);
        params.customRows = c.rows;
        params.customColumns = 9;
        params.customStartingRows = c.starting;
        params.customSkulls = 4;
        params.customDangerSteps = 25;
        SingleGameRules rules(params);
        EXPECT_EQ(rules.getStartingRows(), c.expectedStarting) << c.rows << "/" << c.starting;
        EXPECT_EQ(rules.getRows(), c.rows);
        EXPECT_EQ(rules.getColumns(), 9);
        EXPECT_EQ(rules.getSkulls(), 4);
        EXPECT_EQ(rules.getDangerSteps(), 25);
        EXPECT_EQ(rules.getShotAllowance(), 200);
    }
}

TEST(SingleGameRules, TitleAndQueries) {
    GameParams params;
    // The largest signed 32-bit value has to print in full and without a sign: '#' and ten digits
    // make the 11 characters.
    params.seed = 2147483647u;
    SingleGameRules rules(params);
    EXPECT_STREQ(rules.getTitle().c_str(), "#2147483647");
    EXPECT_EQ(rules.getTitle().length(), 11u);
    // The rules built above keep the seed they were given. The last check of this test still finds
    // the old title, after this change and after setName().
    params.seed = 0;
    EXPECT_STREQ(SingleGameRules(params).getTitle().c_str(), "#0");
    EXPECT_FALSE(rules.hasNextLevel());
    EXPECT_EQ(rules.getBackgroundPath().length(), 0u);
    EXPECT_EQ(rules.getMusicPath().length(), 0u);
    rules.setName(String("Somebody"));
    EXPECT_STREQ(rules.getTitle().c_str(), "#2147483647");
}

TEST(SingleGameRules, DangerFullPressesTheCeilingWithTheDrill) {
    for (const int32_t original : {0, 1}) {
        PictureGame play({"1 2 3"}, 2);
        play.services->setOriginalSounds(original == 1);
        play.rules->onDangerFull(play.services.get(), play.game.get(), play.board(),
                                 play.game->getRandom());
        EXPECT_EQ(play.board()->getCeilingShift(), 1);
        // ASSERT, because the next lines index the first sound. A press plays one sound, and the
        // original-sounds setting changes its slot, not its pan or the one-row shift.
        ASSERT_EQ(play.sounds()->getPlayed().size(), 1u);
        EXPECT_EQ(play.sounds()->getPlayed()[0].slot, original ? kSoundDrillAlt : kSoundDrill);
        EXPECT_EQ(play.sounds()->getPlayed()[0].pan, 0.0f);
    }
}

TEST(SingleGameRules, GameEndRecordsAndOffersTheHighScoreOnce) {
    struct Case {
        const char* name;
        bool withProfile;
        bool abandoned;
        bool won;
        int32_t score;
        uint32_t lowest;
        bool asks;
    };
    const Case cases[] = {
        {"won, higher than the lowest", true, false, true, 501, 500, true},
        {"lost, equal to the lowest", true, false, false, 500, 500, false},
        {"abandoned, higher", true, true, false, 900, 500, true},
        {"no profile, higher", false, false, true, 501, 500, true},
        {"no profile, lower", false, true, false, 10, 500, false},
    };
    for (const Case& c : cases) {
        PictureGame play({"1 2 3"}, 3);
        RecordingGameHost host(GameTypeKey(0, 0, 3));
        Profile profile(String("Tester"), 2, 0, 0);
        // The player comes from the host, never from the program's profile list.
        host.setCurrentProfile(c.withProfile ? &profile : nullptr);
        // A decoy: it is current in the program's list while the host names another player or
        // none. A game counted on it would show that the rules asked the wrong place.
        Profile listed(String("Listed"), 2, 0, 0);
        Profile* const oldCurrent = ProfileList::instance()->getCurrent();
        ProfileList::instance()->setCurrent(&listed);
        play.game->setScore(c.score);
        HighScoreList list = listWithLowest(c.lowest);
        if (c.abandoned) {
            play.rules->gameAbandoned(play.services.get(), play.game.get(), &host, &list);
        } else {
            play.rules->gameOver(play.services.get(), play.game.get(), &host, &list, c.won);
        }
        // Restored before the checks, since an ASSERT leaves the test at once and the list would
        // go on pointing at a local profile.
        ProfileList::instance()->setCurrent(oldCurrent);
        EXPECT_EQ(listed.getGamesPlayed(), 0) << c.name;
        EXPECT_EQ(host.askHighScoreCalls(), c.asks ? 1 : 0) << c.name;
        // The two host calls exclude each other. 501 against a lowest of 500 asks for a name; an
        // equal 500 does not beat it, so the host goes straight on.
        EXPECT_EQ(host.afterHighScoreCalls(), c.asks ? 0 : 1) << c.name;
        if (c.asks) {
            EXPECT_EQ(host.lastWon(), c.won) << c.name;
        }
        if (c.withProfile) {
            EXPECT_EQ(profile.getGamesPlayed(), 1) << c.name;
            EXPECT_EQ(profile.getGamesWon(), c.won ? 1 : 0) << c.name;
            const std::vector<int32_t>* scores = profile.findScoreTable(GameTypeKey(0, 0, 3));
            ASSERT_NE(scores, nullptr) << c.name;
            // The profile gets its score whether or not it reaches the list: the lost game with
            // 500 is stored too.
            EXPECT_EQ((*scores)[0], c.score) << c.name;
        }
    }
}

TEST(SingleGameRules, LevelDoneMovesToTheNextLevel) {
    PictureGame play({"1 2 3"}, 2);
    RecordingGameHost host;
    play.rules->levelDone(play.services.get(), play.game.get(), &host);
    EXPECT_EQ(host.nextLevelCalls(), 1);
}
