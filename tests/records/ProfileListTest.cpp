/*
 * Tests a player's profile, the list of profiles with its current index and listeners, and the
 * file that stores them. Profiles gather results through recordGame, which keeps a five-place
 * score table per game type key. The list is then turned into bytes, saved, loaded and compared,
 * and the last tests feed it repeated keys, an index past the end, a cut file and a file with
 * another tag.
 */
#include "records/ProfileList.h"

#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace records_test;

namespace {

// Notes each notification in order, null included, so a test can check both how many calls came
// and which profile each one carried. The pointers are not owned and hold good only while the list
// keeps its profiles.
class RecordingListener : public ProfileListener {
public:
    void profileChanged(Profile* profile) override { m_seen.push_back(profile); }
    std::vector<Profile*> m_seen;
};

} // namespace

TEST(ProfileTest, WinRatio) {
    Profile profile(String("Ann"), 1, 0, 0);
    // With no games played there is nothing to divide by, and the ratio is defined as 1. The
    // second profile has 4 played and 1 won, so 0.25.
    EXPECT_FLOAT_EQ(profile.getWinRatio(), 1.0f);
    Profile played(String("Bob"), 1, 4, 1);
    EXPECT_FLOAT_EQ(played.getWinRatio(), 0.25f);
}

TEST(ProfileTest, RecordGameKeepsBestFiveAfterEqualScores) {
    Profile profile(String("Ann"), 1, 0, 0);
    const GameTypeKey key(0, 3, 2);
    struct Step {
        bool won;
        int32_t score;
        std::vector<int32_t> table;
    };
    const Step steps[] = {
        {true, 500, {500, 0, 0, 0, 0}},     {false, 300, {500, 300, 0, 0, 0}},
        {true, 500, {500, 500, 300, 0, 0}}, {false, 0, {500, 500, 300, 0, 0}},
        {false, -5, {500, 500, 300, 0, 0}}, {false, 900, {900, 500, 500, 300, 0}},
        {true, 1, {900, 500, 500, 300, 1}},
    };
    // The steps share one profile, so each expected table builds on the one before. Scores of 0
    // and -5 change no place, yet they still count as games played. The last win, with score 1,
    // takes the fifth place from a 0.
    for (const Step& step : steps) {
        profile.recordGame(step.won, key, step.score);
        EXPECT_EQ(profile.getScoreTable(key), step.table) << "after " << step.score;
    }
    EXPECT_EQ(profile.getGamesPlayed(), 7);
    EXPECT_EQ(profile.getGamesWon(), 3);
    // All seven games used the same key, so there is one table.
    EXPECT_EQ(profile.count(), 1);

    // A lost game with score 0 still creates the table and its key.
    Profile fresh(String("Cy"), 2, 0, 0);
    fresh.recordGame(false, GameTypeKey(1, 4, 0), 0);
    EXPECT_EQ(fresh.getGamesPlayed(), 1);
    EXPECT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.getScoreTable(GameTypeKey(1, 4, 0)), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST(ProfileListTest, CurrentIndexAndListeners) {
    ProfileList list;
    createDefaultProfiles(list);
    ASSERT_EQ(list.size(), 8);
    EXPECT_STREQ(list.at(0)->getName().c_str(), "Rudy");
    EXPECT_EQ(list.at(7)->getAvatar(), 8);
    EXPECT_EQ(list.getCurrent(), nullptr);

    RefPtr<RecordingListener> listener = RefPtr<RecordingListener>::adopt(new RecordingListener);
    // The listener is added twice on purpose: it is then called twice per change, so three index
    // changes give six calls.
    list.addListener(listener);
    list.addListener(listener);
    list.setCurrentIndex(2);
    // With eight profiles, 8 is just past the end and -1 just before the start. Both mean no
    // current profile, and listeners are told so with a null.
    list.setCurrentIndex(8);
    list.setCurrentIndex(-1);
    ASSERT_EQ(listener->m_seen.size(), 6u);
    EXPECT_EQ(listener->m_seen[0], list.at(2));
    EXPECT_EQ(listener->m_seen[2], nullptr);
    // One removal ends both registrations, since the next change adds no call.
    list.removeListener(listener);
    list.setCurrentIndex(1);
    EXPECT_EQ(listener->m_seen.size(), 6u);
    EXPECT_EQ(list.getCurrentIndex(), 1);
}

TEST(ProfileListTest, DefaultProfilesGoldenBytes) {
    ProfileList list;
    createDefaultProfiles(list);
    const std::vector<uint8_t> bytes = serializeProfiles(list);
    ASSERT_EQ(bytes.size(), 217u);
    // Tag, profile count 8, then the first record: name length 4, Rudy, avatar 3, and zeros for
    // games played, games won and number of score tables.
    EXPECT_EQ(prefix(bytes, 32), hex("42 50 52 30 08 00 00 00 04 00 00 00 52 75 64 79"
                                     "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    // The file ends with the current index, and -1 stands for no current profile.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), hex("FF FF FF FF"));
}

TEST(ProfileListTest, RoundTripWithCurrentInTheMiddle) {
    ScratchFolder temp;
    ProfileList list;
    list.add(new Profile(String("Ann"), 3, 10, 4));
    list.add(new Profile(String("B\xC3\xB6"), 200, 2, 1));
    list.add(new Profile(String("Cy"), 5, 0, 0));
    list.at(1)->recordGame(true, GameTypeKey(1, 5, 3), 70);
    list.at(1)->recordGame(false, GameTypeKey(0, 0, 0), 30);
    // A higher score for the first key comes after the second key was added: it must go ahead of
    // the 70 without moving its key from first place.
    list.at(1)->recordGame(false, GameTypeKey(1, 5, 3), 90);
    list.setCurrentIndex(1);
    ASSERT_TRUE(saveProfiles(list, temp.folder()));
    const std::vector<uint8_t> first = readBytes(temp.file("Profiles.dat"));

    ProfileList loaded;
    ASSERT_TRUE(loadProfiles(loaded, temp.folder()));
    // This also covers the game counts. The second profile began with 2 played and 1 won, and
    // three recorded games, one of them won, make it 5 and 2; loading must not count the stored
    // scores as new games.
    EXPECT_EQ(serializeProfiles(loaded), first);
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded.getCurrent(), loaded.at(1));
    // The avatar byte 200 is stored widened with its sign and read back as its
    // low byte.
    EXPECT_EQ(loaded.at(1)->getAvatar(), -56);
    const std::vector<uint8_t> avatar = hex("C8 FF FF FF");
    EXPECT_NE(std::search(first.begin(), first.end(), avatar.begin(), avatar.end()), first.end());
    EXPECT_EQ(*loaded.at(1)->begin(), GameTypeKey(1, 5, 3));
    EXPECT_EQ(loaded.at(1)->getScoreTable(GameTypeKey(1, 5, 3)),
              (std::vector<int32_t>{90, 70, 0, 0, 0}));
}

TEST(ProfileListTest, CurrentIndexAndRepeatedKeysFromFile) {
    // Two profiles, current index 2 (== count): none current. The second
    // profile lists one key twice: one table, the later scores.
    std::vector<uint8_t> bytes = hex("42 50 52 30 02 00 00 00"
                                     "01 00 00 00 41 01 00 00 00 00 00 00 00 00 00 00 00"
                                     "00 00 00 00"
                                     "01 00 00 00 42 02 00 00 00 00 00 00 00 00 00 00 00"
                                     "02 00 00 00"
                                     "00 00 00 00 01 00 00 00 02 00 00 00"
                                     "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"
                                     "00 00 00 00 01 00 00 00 02 00 00 00"
                                     "09 00 00 00 08 00 00 00 07 00 00 00 06 00 00 00 05 00 00 00"
                                     "02 00 00 00");
    // An index equal to the count is no damage: parsing still reports a complete file, and
    // applying it succeeds with no current profile.
    ProfileFile file = parseProfiles(bytes);
    ASSERT_EQ(file.status.outcome, UserFileOutcome::Complete);
    ProfileList list;
    ASSERT_TRUE(applyProfiles(file, list));
    EXPECT_EQ(list.getCurrent(), nullptr);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1)->count(), 1);
    EXPECT_EQ(list.at(1)->getScoreTable(GameTypeKey(0, 1, 2)),
              (std::vector<int32_t>{9, 8, 7, 6, 5}));
}

TEST(ProfileListTest, ACutFileKeepsTheWholeProfilesAndIsKeptAside) {
    ScratchFolder temp;
    ProfileList defaults;
    createDefaultProfiles(defaults);
    ASSERT_TRUE(saveProfiles(defaults, temp.folder()));
    std::vector<uint8_t> bytes = readBytes(temp.file("Profiles.dat"));
    bytes.resize(150); // inside Hortense's record
    writeBytes(temp.file("Profiles.dat"), bytes);

    ProfileList loaded;
    ASSERT_TRUE(loadProfiles(loaded, temp.folder()));
    // Five whole records end at byte 132 and the sixth runs to 160, so the cut at 150 drops only
    // the sixth and what follows. The current index stood at the end of the file and is lost too.
    ASSERT_EQ(loaded.size(), 5);
    EXPECT_STREQ(loaded.at(4)->getName().c_str(), "Poppy");
    EXPECT_EQ(loaded.getCurrent(), nullptr);
    ASSERT_TRUE(saveProfiles(loaded, temp.folder()));
    // 8 bytes of header, 124 for the five profiles and 4 for the index make 136. The cut original
    // must still be in the .bad file after this save.
    EXPECT_EQ(readBytes(temp.file("Profiles.dat")).size(), 136u);
    EXPECT_EQ(readBytes(temp.file("Profiles.dat.bad")), bytes);

    // Nothing usable: the caller makes the defaults.
    ScratchFolder empty;
    ProfileList none;
    EXPECT_FALSE(loadProfiles(none, empty.folder()));
    // The last tag byte is 31 where a valid file has 30, so nothing is read from it.
    writeBytes(empty.file("Profiles.dat"), hex("42 50 52 31 00 00 00 00"));
    EXPECT_FALSE(loadProfiles(none, empty.folder()));
    EXPECT_EQ(none.size(), 0);
}
