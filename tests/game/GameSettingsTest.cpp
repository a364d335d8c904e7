/*
 * Checks how the settings arrive at a game number and how they describe the chosen game. A number
 * is either fixed by setSeed, and then returned until clearSeed, or drawn from the generator the
 * settings were given; both ways end in the range 0 to 2147483647. Players, mode and difficulty
 * together form the key that selects a high score list.
 */
#include "game/GameSettings.h"
#include "core/MersenneTwister.h"
#include "game/GameMode.h"
#include "records/HighScoreTable.h"

#include <gtest/gtest.h>

#include <climits>

TEST(GameSettings, SetSeedFoldsNegativeNumbers) {
    MersenneTwister rng(1);
    GameSettings settings(&rng);
    const struct {
        int32_t given;
        uint32_t fixed;
    } cases[] = {{12345, 12345},        {0, 0}, {-1, 0}, {-5, 4}, {INT_MAX, 2147483647u},
                 {INT_MIN, 2147483647u}};
    // A negative number n becomes -(n + 1), so -1 gives 0 and -5 gives 4. INT_MIN thus lands on
    // 2147483647, where plain negation would overflow.
    for (const auto& c : cases) {
        settings.setSeed(c.given);
        EXPECT_TRUE(settings.isSeedFixed());
        EXPECT_EQ(settings.getSeed(), c.fixed) << c.given;
        EXPECT_EQ(settings.getSeed(), c.fixed) << "a fixed number stays until cleared";
    }
}

TEST(GameSettings, DrawnNumbersAreFoldedIntoRange) {
    MersenneTwister rng(777);
    GameSettings settings(&rng);
    EXPECT_FALSE(settings.isSeedFixed());
    for (int i = 0; i < 5000; ++i) {
        // With no fixed number each call draws a new one, so the loop tests 5000 different draws.
        EXPECT_LE(settings.getSeed(), 2147483647u);
    }
    settings.setSeed(42);
    settings.clearSeed();
    EXPECT_FALSE(settings.isSeedFixed());
}

TEST(GameSettings, TopRawDrawStillFoldsIntoRange) {
    // The second output of this generator is 0xFFFFFFF1, whose scaled draw
    // rounds up to the full range; the generator keeps it below n, and the
    // fold turns the largest draw into a small game number.
    MersenneTwister probe(2180022);
    probe.next();
    // This confirms the premise on a separate generator. Should the sequence ever change, the test
    // stops here and not at a puzzling number below.
    ASSERT_EQ(probe.next(), 0xFFFFFFF1u);

    MersenneTwister rng(2180022);
    GameSettings settings(&rng);
    // Each call uses one output, so this one is spent to reach the second.
    settings.getSeed();
    // By the folding rule 1 is what -2 turns into.
    EXPECT_EQ(settings.getSeed(), 1u);
}

TEST(GameSettings, DefaultsNamesAndKey) {
    MersenneTwister rng(1);
    GameSettings settings(&rng);
    EXPECT_EQ(settings.getPlayers(), 0);
    EXPECT_EQ(settings.getMode(), 0);
    EXPECT_EQ(settings.getDifficulty(), 2);
    EXPECT_STREQ(settings.getDifficultyName().c_str(), "Medium");
    EXPECT_STREQ(settings.getDifficultyDescription().c_str(),
                 "Not too difficult,\ngood for casual play.");

    settings.setPlayers(1);
    settings.setMode(GameModes::kSpider);
    settings.setDifficulty(3);
    EXPECT_STREQ(settings.getPlayersName().c_str(), "Multiplayer");
    EXPECT_STREQ(settings.getModeName().c_str(), "Spider");
    EXPECT_STREQ(settings.getModeDescription().c_str(),
                 "You control the cannon,\nyour friend controls the\nspider. Work together\nto "
                 "save the Bloops!");
    // The key's parts are players, mode and difficulty, in that order.
    EXPECT_EQ(settings.getGameTypeKey(), GameTypeKey(1, 4, 3));
    settings.setMode(GameModes::kArmageddon);
    EXPECT_EQ(settings.getDifficulty(), 3) << "changing the mode keeps the difficulty";
    // A mode number without an entry gives an empty name.
    settings.setMode(9);
    EXPECT_STREQ(settings.getModeName().c_str(), "");

    HighScoreTable table;
    // Without a table there is no list to point to, so callers must expect null.
    EXPECT_EQ(settings.getHighScoreList(), nullptr);
    settings.setHighScores(&table);
    settings.setMode(GameModes::kSingleGame);
    // The addresses are compared: the settings hand out the table's own list, not a copy, and it
    // lives only as long as the table.
    EXPECT_EQ(settings.getHighScoreList(), &table.getList(GameTypeKey(1, 0, 3)));
}
