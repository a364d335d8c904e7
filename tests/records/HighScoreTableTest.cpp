/*
 * Tests the ten-place score list, the table that keeps one such list per game type key, and the
 * byte format the table is saved in. Lists are filled through insert and read back as plain score
 * vectors, so one comparison covers order, length and the default entries that pad the end. The
 * table tests start with keys and hashes in memory, go on to exact bytes and a save and load
 * through a scratch folder, and end with hand-written bytes that are parsed and then applied.
 */
#include "records/HighScoreTable.h"

#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

using namespace records_test;

namespace {

// Takes all ten places, defaults included, so an expected vector must spell out its trailing
// zeros: a list given only a 5 compares as 5 and nine zeros.
std::vector<uint32_t> scoresOf(const HighScoreList& list) {
    std::vector<uint32_t> scores;
    for (const HighScoreEntry& entry : list) {
        scores.push_back(entry.score);
    }
    return scores;
}

// Fills the list by one insert per score, so the result rests on insert's own ordering and limit.
// The entries share the name p and have both flags false, which lets a test tell a later entry by
// its name.
HighScoreList listOf(const std::vector<uint32_t>& scores) {
    HighScoreList list;
    for (uint32_t score : scores) {
        list.insert(String("p"), score, false, false);
    }
    return list;
}

} // namespace

TEST(HighScoreListTest, QualifiesOnlyAboveSomeEntry) {
    HighScoreList list;
    // A new list holds ten defaults with score 0, so 1 beats one of them while 0 only ties.
    EXPECT_TRUE(list.qualifies(1));
    EXPECT_FALSE(list.qualifies(0));
    HighScoreList full = listOf({10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    // A tie ranks after its equals, which here would be an eleventh place.
    EXPECT_FALSE(full.qualifies(10));
    EXPECT_TRUE(full.qualifies(11));
    // Unsigned: a score above 2^31 is not negative.
    EXPECT_TRUE(full.qualifies(0x80000000u));
}

TEST(HighScoreListTest, InsertTable) {
    struct Case {
        std::vector<uint32_t> before;
        uint32_t score;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        // After both equal scores, the last 0 drops.
        {{900, 700, 500, 500, 300}, 500, {900, 700, 500, 500, 500, 300, 0, 0, 0, 0}},
        // A full list whose tenth entry is higher changes nothing.
        {{90, 80, 70, 60, 50, 40, 30, 20, 15, 12}, 11, {90, 80, 70, 60, 50, 40, 30, 20, 15, 12}},
        // A new best pushes the tenth out.
        {{90, 80, 70, 60, 50, 40, 30, 20, 15, 12}, 100, {100, 90, 80, 70, 60, 50, 40, 30, 20, 15}},
        // Zero never enters.
        {{}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{5}, 0xFFFFFFFFu, {0xFFFFFFFFu, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HighScoreList list = listOf(c.before);
        list.insert(String("new"), c.score, true, true);
        EXPECT_EQ(scoresOf(list), c.after) << "inserting " << c.score;
    }
    // Scores cannot show which of three equal entries is the new one, so its name is checked: the
    // older 500s keep indexes 2 and 3, and the new one takes 4, ahead of 300.
    HighScoreList list = listOf({900, 700, 500, 500, 300});
    list.insert(String("late"), 500, true, false);
    EXPECT_STREQ(list.at(4).name.c_str(), "late");
    EXPECT_TRUE(list.at(4).cheesy);
    EXPECT_STREQ(list.at(9).name.c_str(), "Bloop");
}

TEST(HighScoreListTest, RemoveCheesyKeepsOrderAndRefillsEnd) {
    HighScoreList list;
    for (uint32_t i = 0; i < 10; ++i) {
        // Cheesy entries stand first, in the middle and last, with scores 100, 98 and 91. Seven
        // entries remain, so three places need defaults.
        const bool cheesy = i == 0 || i == 2 || i == 9;
        list.insert(String(std::to_string(i).c_str()), 100 - i, cheesy, i % 2 == 1);
    }
    list.removeCheesy();
    EXPECT_EQ(scoresOf(list), (std::vector<uint32_t>{99, 97, 96, 95, 94, 93, 92, 0, 0, 0}));
    // This entry moved up from index 1, and its name and won flag must travel with its score.
    EXPECT_STREQ(list.at(0).name.c_str(), "1");
    EXPECT_TRUE(list.at(0).won);
    for (uint32_t i = 7; i < 10; ++i) {
        EXPECT_STREQ(list.at(i).name.c_str(), "Bloop");
        EXPECT_FALSE(list.at(i).cheesy);
        EXPECT_FALSE(list.at(i).won);
    }
    // Neighbouring cheesy entries: each pulled-up one is examined again.
    HighScoreList run;
    run.insert(String("a"), 3, true, false);
    run.insert(String("b"), 2, true, false);
    run.insert(String("c"), 1, false, false);
    // Removing a pulls b to index 0. Moving on to index 1 at that point would skip b and leave its
    // 2 in the list.
    run.removeCheesy();
    EXPECT_EQ(scoresOf(run), (std::vector<uint32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(HighScoreTableTest, KeysInCreationOrderAndHash) {
    HighScoreTable table;
    HighScoreList& first = table.getList(GameTypeKey(1, 5, 3));
    table.getList(GameTypeKey(0, 0, 0));
    // A known key gives back the same list object even after another key was added, so a held
    // reference still names the live list.
    EXPECT_EQ(&table.getList(GameTypeKey(1, 5, 3)), &first);
    ASSERT_EQ(table.count(), 2u);
    EXPECT_EQ(*table.begin(), GameTypeKey(1, 5, 3));
    // 1 * 65536 + 5 * 256 + 3 = 66819: the fields start at bits 16, 8 and 0.
    EXPECT_EQ(GameTypeKey(1, 5, 3).hash(), 66819u);
    EXPECT_EQ(GameTypeKey(1, 5, 3).hash() % 127u, 17u);
    // Hostile fields hash on their bit patterns, without signed shifts.
    EXPECT_EQ(GameTypeKey(-1, 0, 0).hash(), 0xFFFF0000u);
    // Unlike getList, findList must not create a list for an unknown key; the count would
    // otherwise rise to 3.
    EXPECT_EQ(table.findList(GameTypeKey(4, 4, 4)), nullptr);
    EXPECT_EQ(table.count(), 2u);

    table.setCurrentName(String("Ann"));
    // Clearing drops the lists but keeps the current name. The name is not saved either: the bytes
    // below are only the tag and a zero count.
    table.clear();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_STREQ(table.getCurrentName().c_str(), "Ann");
    EXPECT_EQ(serializeHighScores(table), hex("42 48 53 30 00 00 00 00"));
}

TEST(HighScoreTableTest, GoldenBytes) {
    HighScoreTable table;
    table.getList(GameTypeKey(1, 5, 3));
    const std::vector<uint8_t> bytes = serializeHighScores(table);
    // 8 bytes of tag and list count, 12 of key, 4 of entry count, then ten defaults of 15 bytes
    // each: name length 4, Bloop 5, score 4, flags 2. That makes 24 + 150 = 174.
    ASSERT_EQ(bytes.size(), 174u);
    EXPECT_EQ(prefix(bytes, 43), hex("42 48 53 30 01 00 00 00"
                                     "01 00 00 00 05 00 00 00 03 00 00 00"
                                     "0A 00 00 00"
                                     "05 00 00 00 42 6C 6F 6F 70 00 00 00 00 00 00"
                                     "05 00 00 00"));
}

TEST(HighScoreTableTest, RoundTripKeepsOrderFlagsAndTies) {
    ScratchFolder temp;
    HighScoreTable table;
    table.getList(GameTypeKey(1, 5, 3)).insert(String("Ann"), 500, true, false);
    table.getList(GameTypeKey(1, 5, 3)).insert(String("Bob"), 500, false, true);
    table.getList(GameTypeKey(0, 0, 0)).insert(String("Cy"), 7, true, true);
    // A score with the top bit set and a two-byte UTF-8 letter must both survive the file
    // unchanged.
    table.getList(GameTypeKey(0, 3, 2)).insert(String("D\xC3\xA9"), 0xFFFFFFF0u, false, false);
    ASSERT_TRUE(saveHighScores(table, temp.folder()));
    const std::vector<uint8_t> first = readBytes(temp.file("HighScores.dat"));

    HighScoreTable loaded;
    loadHighScores(loaded, temp.folder());
    // Equal bytes cover every key, name, score and flag at once, including the order in which the
    // lists were created.
    EXPECT_EQ(serializeHighScores(loaded), first);
    const HighScoreList& list = loaded.getList(GameTypeKey(1, 5, 3));
    EXPECT_STREQ(list.at(0).name.c_str(), "Ann");
    EXPECT_STREQ(list.at(1).name.c_str(), "Bob");
    EXPECT_TRUE(list.at(1).won);
    EXPECT_FALSE(exists(temp.file("HighScores.dat.bad")));
}

TEST(HighScoreTableTest, ReadingReinsertsEntries) {
    // One table with two entries, scores 0 then 10: the 0 stays a default
    // entry and 10 lands first; twelve entries keep the best ten.
    std::vector<uint8_t> bytes = hex("42 48 53 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                     "02 00 00 00"
                                     "01 00 00 00 41 00 00 00 00 01 01"
                                     "01 00 00 00 42 0A 00 00 00 00 02");
    HighScoreFile file = parseHighScores(bytes);
    EXPECT_EQ(file.status.outcome, UserFileOutcome::Complete);
    HighScoreTable table;
    applyHighScores(file, table);
    const HighScoreList& list = table.getList(GameTypeKey(0, 0, 0));
    EXPECT_EQ(scoresOf(list), (std::vector<uint32_t>{10, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(list.at(0).name.c_str(), "B");
    EXPECT_TRUE(list.at(0).won); // any non-zero byte is true
    EXPECT_STREQ(list.at(1).name.c_str(), "Bloop");

    HighScoreTable many;
    // Scores rise, so each insert lands first. From the eleventh on, each pushes out the lowest:
    // first 1, then 2.
    for (uint32_t i = 1; i <= 12; ++i) {
        many.getList(GameTypeKey(0, 1, 2)).insert(String("x"), i, false, false);
    }
    EXPECT_EQ(scoresOf(many.getList(GameTypeKey(0, 1, 2))),
              (std::vector<uint32_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}
