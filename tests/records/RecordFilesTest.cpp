// Damage, hostile input and failed writes across the record files.
#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/NameLength.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "shell/WindowState.h"

#include "tests/support/RecordsFakeApplication.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace records_test;

namespace {

// Checks how the record readers and writers cope with cut, corrupt, oversized and unwritable
// files. The prefix tests build a record set, serialize it, cut the bytes at each shorter length
// and load the result, then compare it with what independent arithmetic in highScoresCutAt and
// profilesCutAt says must survive. Comparison is done on serialized bytes, so a difference in any
// stored field shows. Later tests feed hand-made bytes to the parse and apply steps, make saves
// fail over an existing file, pin the window files byte for byte, and check that one load and save
// turns damaged input into a stable file.
HighScoreTable populatedHighScores() {
    HighScoreTable table;
    table.getList(GameTypeKey(1, 5, 3)).insert(String("Ann"), 500, true, false);
    table.getList(GameTypeKey(1, 5, 3)).insert(String("Bob"), 500, false, true);
    table.getList(GameTypeKey(0, 0, 0)).insert(String("Cy"), 7, false, false);
    table.getList(GameTypeKey(0, 3, 2)).insert(String("Dee"), 9, true, true);
    return table;
}

// What a file cut after length bytes must keep: every table whose key and
// count fit, every entry that fits whole.
HighScoreTable highScoresCutAt(const HighScoreTable& full, size_t length) {
    HighScoreTable kept;
    // Eight bytes come before the first table: four identifying bytes and the table count. A file
    // shorter than that yields no table at all.
    size_t offset = 8;
    if (length < offset) {
        return kept;
    }
    for (const GameTypeKey& key : full) {
        // Twelve bytes of key and four of entry count. With a cut at 23 bytes the first header
        // ends at 24, past the cut, so no table is kept; at 24 the table exists but is empty.
        offset += 16;
        if (offset > length) {
            return kept;
        }
        // Taking the list before looking at its entries creates the table in kept, so a table
        // whose header fits still counts when its first entry is cut.
        HighScoreList& list = kept.getList(key);
        for (const HighScoreEntry& entry : *full.findList(key)) {
            // Name length, name, score and two one-byte flags. "Ann" needs 4 + 3 + 4 + 2 = 13
            // bytes, and with 12 of them present the entry is dropped whole. Nothing after the
            // first cut entry can be kept, because the file is read front to back.
            offset += 4 + entry.name.length() + 4 + 2;
            if (offset > length) {
                return kept;
            }
            list.insert(entry.name, entry.score, entry.cheesy, entry.won);
        }
    }
    return kept;
}

// Fills the list so that the cuts meet different profile shapes: Ann has no game recorded here,
// Bob has two under different keys, and Cy has one. The current index is set to Bob, a real choice
// that a cut file must lose.
void populateProfiles(ProfileList& list) {
    list.add(new Profile(String("Ann"), 3, 10, 4));
    list.add(new Profile(String("Bob"), 200, 2, 1));
    list.add(new Profile(String("Cy"), 5, 1, 1));
    list.at(1)->recordGame(true, GameTypeKey(1, 5, 3), 70);
    list.at(1)->recordGame(false, GameTypeKey(0, 0, 0), 30);
    list.at(2)->recordGame(false, GameTypeKey(0, 3, 2), 30);
    list.setCurrentIndex(1);
}

// Every profile whose name, avatar, played and won fit, with the tables that
// fit whole; the current index only when the whole file is there.
bool profilesCutAt(const ProfileList& full, size_t length, ProfileList& kept) {
    // Without the 8-byte header the load itself has to fail, which differs from a load that
    // succeeds with fewer profiles.
    if (length < 8) {
        return false;
    }
    size_t offset = 8;
    for (int32_t i = 0; i < full.size(); ++i) {
        const Profile& profile = *full.at(i);
        // The twelve bytes are avatar, games played and games won. Ann therefore takes 4 + 3 + 12
        // = 19 bytes, and the first profile counts as whole from a length of 8 + 19 = 27.
        offset += 4 + profile.getName().length() + 12;
        if (offset > length) {
            break;
        }
        // Added as soon as its fixed fields fit and before its tables are looked at. A cut inside
        // the table count or a later table thus leaves the profile in the list with the tables
        // copied so far.
        Profile* copy = new Profile(profile.getName(), profile.getAvatar(),
                                    profile.getGamesPlayed(), profile.getGamesWon());
        kept.add(copy);
        offset += 4;
        if (offset > length) {
            break;
        }
        bool cut = false;
        for (const GameTypeKey& key : profile) {
            // A score table takes 32 bytes with its key and is kept or dropped as a unit. The
            // break leaves only the inner loop, so the flag is needed to stop the outer one as
            // well; otherwise later profiles would be tested against an offset that no longer
            // matches the file.
            offset += 32;
            if (offset > length) {
                cut = true;
                break;
            }
            copy->getScoreTable(key) = *profile.findScoreTable(key);
        }
        if (cut) {
            break;
        }
    }
    // A load that finds no whole profile counts as failed, unless the full list had none to begin
    // with.
    return kept.size() > 0 || full.size() < 1;
}

// A damaged file must leave a ".bad" copy holding exactly the bytes that were read, so that
// nothing of the player's data is lost. A file of zero bytes has nothing to preserve and must
// leave no copy.
void expectBadCopy(const ScratchFolder& temp, const std::string& name,
                   const std::vector<uint8_t>& bytes, size_t length) {
    const std::string bad = temp.file(name + ".bad");
    if (length == 0) {
        EXPECT_FALSE(exists(bad)) << "length " << length;
    } else {
        EXPECT_EQ(readBytes(bad), bytes) << "length " << length;
    }
}

} // namespace

TEST(RecordDamageTest, EveryPrefixOfHighScoresKeepsWhatIsWhole) {
    const HighScoreTable full = populatedHighScores();
    const std::vector<uint8_t> bytes = serializeHighScores(full);
    // The loop stops one byte short of the whole file, so each length tried is damage. This holds
    // even where the cut falls exactly between two entries, because the counts stored earlier
    // still promise more.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A new folder for each length, so a ".bad" file left by the previous length cannot
        // satisfy the check for this one.
        ScratchFolder temp;
        const std::vector<uint8_t> cut = prefix(bytes, length);
        writeBytes(temp.file("HighScores.dat"), cut);
        HighScoreTable loaded;
        loadHighScores(loaded, temp.folder());
        ASSERT_EQ(serializeHighScores(loaded), serializeHighScores(highScoresCutAt(full, length)))
            << "length " << length;
        expectBadCopy(temp, "HighScores.dat", cut, length);
    }
}

TEST(RecordDamageTest, EveryPrefixOfProfilesKeepsWhatIsWhole) {
    ProfileList full;
    populateProfiles(full);
    const std::vector<uint8_t> bytes = serializeProfiles(full);
    for (size_t length = 0; length < bytes.size(); ++length) {
        ScratchFolder temp;
        const std::vector<uint8_t> cut = prefix(bytes, length);
        writeBytes(temp.file("Profiles.dat"), cut);
        ProfileList loaded;
        ProfileList expected;
        const bool expectLoaded = profilesCutAt(full, length, expected);
        ASSERT_EQ(loadProfiles(loaded, temp.folder()), expectLoaded) << "length " << length;
        // The current index is the last thing in the file, so no shorter prefix can contain it
        // whole. Even when all three profiles survive, none may be chosen as current.
        EXPECT_EQ(loaded.getCurrent(), nullptr);
        ASSERT_EQ(serializeProfiles(loaded), serializeProfiles(expected)) << "length " << length;
        expectBadCopy(temp, "Profiles.dat", cut, length);
    }
}

TEST(RecordDamageTest, EveryPrefixOfProgressKeepsWholeRecords) {
    ProgressStore full;
    full.get(GameTypeKey(0, 3, 2), 0)[0] = 1;
    full.get(GameTypeKey(0, 3, 2), 1)[1] = 2;
    full.get(GameTypeKey(1, 0, 5), 0)[2] = 3;
    const std::vector<uint8_t> bytes = serializeProgress(full);
    for (size_t length = 0; length < bytes.size(); ++length) {
        ScratchFolder temp;
        const std::vector<uint8_t> cut = prefix(bytes, length);
        writeBytes(temp.file("Progress.dat"), cut);
        ProgressStore loaded;
        loadProgress(loaded, temp.folder());
        // Progress has an 8-byte header and records of a fixed 28 bytes, so integer division gives
        // the number that fit. A length of 63 gives 55 / 28 = 1 and a length of 64 gives 56 / 28 =
        // 2. Lengths under 8 are handled apart, as the unsigned subtraction would wrap.
        const size_t whole = length < 8 ? 0 : (length - 8) / 28;
        ASSERT_EQ(loaded.count(), whole) << "length " << length;
        std::vector<uint8_t> expected = serializeProgress(loaded);
        // The header is skipped because its count differs between the cut and the full store. The
        // remaining bytes must match the start of the original records, which shows that the
        // survivors are the first ones and are unchanged. The count asserted above keeps the
        // comparison inside bytes.
        EXPECT_TRUE(std::equal(expected.begin() + 8, expected.end(), bytes.begin() + 8))
            << "length " << length;
        expectBadCopy(temp, "Progress.dat", cut, length);
    }
}

TEST(RecordDamageTest, ShortWindowAndMenuFilesReadAsMissing) {
    const std::vector<uint8_t> window = serializeWindowState(WindowStateRecord{100, 40, 1040, 780});
    for (size_t length = 0; length < window.size(); ++length) {
        EXPECT_FALSE(parseWindowState(prefix(window, length)).valid) << length;
    }
    // The file is made from false because a missing file reads as full screen. Getting true from a
    // prefix therefore shows that the default was used and not a partly read flag.
    const std::vector<uint8_t> fullScreen = serializeFullScreen(false);
    for (size_t length = 0; length < fullScreen.size(); ++length) {
        ScratchFolder temp;
        writeBytes(temp.file("FullScreen.dat"), prefix(fullScreen, length));
        EXPECT_TRUE(loadFullScreen(temp.folder())) << length;
        expectBadCopy(temp, "FullScreen.dat", prefix(fullScreen, length), length);
    }
    const std::vector<uint8_t> menu = serializeMenuChoices(MenuChoices{1, 2, 3});
    for (size_t length = 0; length < menu.size(); ++length) {
        EXPECT_FALSE(parseMenuChoices(prefix(menu, length)).valid) << length;
    }
}

TEST(RecordDamageTest, WholeFilesGiveNoBadCopyTrailingBytesDo) {
    ScratchFolder temp;
    const HighScoreTable table = populatedHighScores();
    ASSERT_TRUE(saveHighScores(table, temp.folder()));
    HighScoreTable whole;
    loadHighScores(whole, temp.folder());
    // Checked before the file is overwritten below: both loads use the same folder, and a copy
    // found later could not be traced to one of them.
    EXPECT_FALSE(exists(temp.file("HighScores.dat.bad")));

    // One extra byte after a complete table set. The tables are still taken in full, but the
    // leftover byte counts as damage, so the file as found, extra byte included, goes to the
    // ".bad" copy.
    std::vector<uint8_t> longer = serializeHighScores(table);
    longer.push_back(0x7F);
    writeBytes(temp.file("HighScores.dat"), longer);
    HighScoreTable trailing;
    loadHighScores(trailing, temp.folder());
    EXPECT_EQ(serializeHighScores(trailing), serializeHighScores(table));
    EXPECT_EQ(readBytes(temp.file("HighScores.dat.bad")), longer);
}

TEST(RecordDamageTest, HostileLengthsAndCounts) {
    // The tables field is the number of tables that must exist after loading. A table whose header
    // was readable counts even when its entries are not, while a negative table count yields none
    // although a header's worth of bytes follows.
    struct Case {
        const char* what;
        const char* bytes;
        uint32_t tables;
    };
    // High scores: one table header, then an entry with a hostile name length.
    const Case highScores[] = {
        {"length FFFFFFFF",
         "42 48 53 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "01 00 00 00 FF FF FF FF 41",
         1},
        {"length 7FFFFFFF",
         "42 48 53 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "01 00 00 00 FF FF FF 7F 41",
         1},
        {"remaining + 1",
         "42 48 53 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "01 00 00 00 0B 00 00 00 41 01 00 00 00 00 00 00 00 00 00",
         1},
        {"count 7FFFFFFF",
         "42 48 53 30 FF FF FF 7F 00 00 00 00 00 00 00 00 00 00 00 00"
         "00 00 00 00",
         1},
        {"count FFFFFFFF", "42 48 53 30 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00", 0},
        {"entries -1",
         "42 48 53 30 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "FF FF FF FF",
         1},
    };
    for (const Case& c : highScores) {
        HighScoreTable table;
        // Parsing and applying are called directly, so these cases need no file and no folder. A
        // length or count taken at its word here would read far past the input or ask for a huge
        // allocation.
        applyHighScores(parseHighScores(hex(c.bytes)), table);
        EXPECT_EQ(table.count(), c.tables) << c.what;
        if (c.tables > 0) {
            // An unused row reads as score 0, so this shows that no part of the broken entry
            // reached the list.
            EXPECT_EQ(table.getList(GameTypeKey(0, 0, 0)).at(0).score, 0u) << c.what;
        }
    }

    // Profiles: a count of -1 reads nothing (and no current); huge counts
    // over a short body keep what was whole.
    ProfileList none;
    EXPECT_TRUE(applyProfiles(parseProfiles(hex("42 50 52 30 FF FF FF FF 00 00 00 00")), none));
    EXPECT_EQ(none.size(), 0);
    ProfileList huge;
    // The count promises over two thousand million profiles and one is whole. That one is kept and
    // the load succeeds, as in profilesCutAt, where a single survivor is enough.
    EXPECT_TRUE(applyProfiles(
        parseProfiles(hex("42 50 52 30 FF FF FF 7F 01 00 00 00 41 01 00 00 00 00 00 00 00"
                          "00 00 00 00 FF FF FF 7F")),
        huge));
    EXPECT_EQ(huge.size(), 1);
    ProfileList promised;
    // Two profiles are promised and none is whole, so applying reports failure. The negative count
    // above succeeds with an equally empty list, because it promises nothing.
    EXPECT_FALSE(
        applyProfiles(parseProfiles(hex("42 50 52 30 02 00 00 00 FF FF FF FF")), promised));

    // A NUL inside a stored name cuts the name there.
    ProfileList nul;
    applyProfiles(parseProfiles(hex("42 50 52 30 01 00 00 00 03 00 00 00 41 00 43"
                                    "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    "00 00 00 00")),
                  nul);
    // Asserted before at(0) is used. The stored length covers three bytes, and the fields after
    // the name line up only if all three are consumed, even though the name ends at its first
    // letter.
    ASSERT_EQ(nul.size(), 1);
    EXPECT_EQ(nul.at(0)->getName().length(), 1u);

    ProgressStore progress;
    applyProgress(parseProgress(hex("42 50 47 30 FF FF FF 7F 00 00 00 00")), progress);
    EXPECT_EQ(progress.count(), 0u);
}

// The entry box stops at kMaxNameLength, so a longer name in a player's file
// was never written by the game: the readers stop there as at any other
// damage, keeping what came before and a ".bad" copy, and allocate nothing
// for the name (a HighScores.dat holding a name of two million letters once
// stopped every start of the game).
TEST(RecordDamageTest, ANameLongerThanTheGameWritesIsDamage) {
    // The limit itself is the last accepted length and one more is the first refused one. The
    // two-million case checks that size alone changes nothing about the outcome.
    const struct {
        size_t length;
        bool whole;
    } cases[] = {
        {kMaxNameLength, true},
        {kMaxNameLength + 1, false},
        {2000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const String name(std::string(c.length, 'n').c_str(), static_cast<uint32_t>(c.length));
        ScratchFolder temp;

        HighScoreTable written;
        HighScoreList& list = written.getList(GameTypeKey(0, 0, 0));
        // Scores fall from 900 to 700, so the questionable name sits in the middle of the list.
        // When it is refused, Ann before it must stay and Cy after it must go, although Cy's own
        // entry is intact.
        list.insert(String("Ann"), 900, false, false);
        list.insert(name, 800, false, false);
        list.insert(String("Cy"), 700, false, false);
        writeBytes(temp.file("HighScores.dat"), serializeHighScores(written));
        HighScoreTable scores;
        loadHighScores(scores, temp.folder());
        const HighScoreList& read = scores.getList(GameTypeKey(0, 0, 0));
        EXPECT_EQ(read.at(0).score, 900u);
        EXPECT_EQ(read.at(1).score, c.whole ? 800u : 0u);
        // An unfilled row carries a placeholder name of five letters and score 0, hence the 5 when
        // the long name was refused.
        EXPECT_EQ(read.at(1).name.length(), c.whole ? c.length : 5u);
        EXPECT_EQ(read.at(2).score, c.whole ? 700u : 0u);
        EXPECT_EQ(exists(temp.file("HighScores.dat.bad")), !c.whole);

        ProfileList profiles;
        profiles.add(new Profile(String("Ann"), 3, 10, 4));
        profiles.add(new Profile(name, 5, 2, 1));
        profiles.add(new Profile(String("Cy"), 7, 1, 1));
        writeBytes(temp.file("Profiles.dat"), serializeProfiles(profiles));
        ProfileList loaded;
        // True in all three cases: Ann comes before the long name, and one whole profile is enough
        // for a successful load.
        EXPECT_TRUE(loadProfiles(loaded, temp.folder()));
        ASSERT_EQ(loaded.size(), c.whole ? 3 : 1);
        EXPECT_STREQ(loaded.at(0)->getName().c_str(), "Ann");
        EXPECT_EQ(exists(temp.file("Profiles.dat.bad")), !c.whole);

        // With nothing whole before it the file gives no profile, and the
        // game makes its default ones.
        ProfileList first;
        // Reuses the folder, where a ".bad" copy from the load above may still lie, so only the
        // return value is checked here.
        first.add(new Profile(name, 5, 2, 1));
        writeBytes(temp.file("Profiles.dat"), serializeProfiles(first));
        ProfileList none;
        EXPECT_EQ(loadProfiles(none, temp.folder()), c.whole);
    }
}

TEST(RecordDamageTest, FifoAndFolderInAFilesPlaceAreMissing) {
    ScratchFolder temp;
    // Opening a FIFO for reading normally waits until a writer appears. A loader that opened this
    // path like a plain file would hang the test, so reaching the next line of checks is part of
    // what is tested.
    ASSERT_EQ(::mkfifo(temp.file("Profiles.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(temp.file("FullScreen.dat").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(temp.file("HighScores.dat").c_str(), 0700), 0);
    ProfileList profiles;
    EXPECT_FALSE(loadProfiles(profiles, temp.folder()));
    EXPECT_TRUE(loadFullScreen(temp.folder()));
    HighScoreTable table;
    loadHighScores(table, temp.folder());
    EXPECT_EQ(table.count(), 0u);
    EXPECT_FALSE(exists(temp.file("Profiles.dat.bad")));
}

TEST(RecordWriteTest, FailedWritesKeepTheOldFile) {
    ScratchFolder temp;
    const String folder = temp.folder();
    const HighScoreTable table = populatedHighScores();
    // The helper gets the path, the old contents, the size of the new contents and the save to
    // run. The old contents are a valid header with a count of zero, shorter than what the save
    // would write, so a partial write could not be mistaken for the old file.
    expectFailedSaveKeepsOld(temp.file("HighScores.dat"), hex("42 48 53 30 00 00 00 00"),
                             serializeHighScores(table).size(),
                             [&] { return saveHighScores(table, folder); });

    ProfileList profiles;
    populateProfiles(profiles);
    expectFailedSaveKeepsOld(temp.file("Profiles.dat"), hex("42 50 52 30 00 00 00 00"),
                             serializeProfiles(profiles).size(),
                             [&] { return saveProfiles(profiles, folder); });

    ProgressStore progress;
    // One record is enough to make the new file longer than the old one: 8 + 28 = 36 bytes against
    // 8.
    progress.get(GameTypeKey(0, 3, 2), 0)[0] = 1;
    expectFailedSaveKeepsOld(temp.file("Progress.dat"), hex("42 50 47 30 00 00 00 00"),
                             serializeProgress(progress).size(),
                             [&] { return saveProgress(progress, folder); });

    const MenuChoices choices{1, 2, 3};
    expectFailedSaveKeepsOld(temp.file("Menu.dat"), hex("42 4D 53 30"),
                             serializeMenuChoices(choices).size(),
                             [&] { return writeMenuChoices(choices, folder); });
}

TEST(RecordWriteTest, AFileWhereTheFolderShouldBeFailsTheSave) {
    ScratchFolder temp;
    writeBytes(temp.file("blocked"), hex("00"));
    // The folder string is joined directly to the file name, so the slash matters: it gives
    // "blocked/HighScores.dat", whose parent is a plain file. Without it the path would be a
    // sibling called "blockedHighScores.dat", which could be written.
    const String folder = String((temp.file("blocked") + "/").c_str());
    EXPECT_FALSE(saveHighScores(HighScoreTable(), folder));
    EXPECT_FALSE(saveProfiles(ProfileList(), folder));
    EXPECT_FALSE(saveProgress(ProgressStore(), folder));
    EXPECT_FALSE(writeMenuChoices(MenuChoices(), folder));
    // No folder at all: nothing is read or written.
    EXPECT_FALSE(saveHighScores(HighScoreTable(), String()));
}

TEST(WindowStateFileTest, GoldenBytesAndUsableRanges) {
    // Four identifying bytes, then x, y, width and height as 32-bit values with the low byte
    // first: 1040 is 0x410 and is stored as 10 04 00 00. The total is 20 bytes. Changing this
    // layout would make players' existing files unreadable.
    EXPECT_EQ(serializeWindowState(WindowStateRecord{100, 40, 1040, 780}),
              hex("42 57 53 31 64 00 00 00 28 00 00 00 10 04 00 00 0C 03 00 00"));
    EXPECT_EQ(serializeFullScreen(true), hex("42 57 53 31 01 00 00 00"));
    struct Case {
        WindowStateRecord record;
        bool usable;
    };
    // Positions are accepted from -32768 to 32767 and refused one step outside. A side of 100
    // passes and 99 does not. For the upper limit the table only shows that 16384 passes and
    // 100000 fails.
    const Case cases[] = {
        {{100, 40, 1040, 780}, true},   {{-32768, 32767, 100, 16384}, true},
        {{0, 0, 0, 600}, false},        {{0, 0, -1, 600}, false},
        {{0, 0, 100000, 600}, false},   {{0, 0, 800, 99}, false},
        {{-32769, 0, 800, 600}, false}, {{0, 32768, 800, 600}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWindowStateUsable(c.record), c.usable)
            << c.record.x << "," << c.record.y << " " << c.record.width << "x" << c.record.height;
    }
}

TEST(WindowStateFileTest, FullScreenFlagTable) {
    struct Case {
        const char* bytes;
        bool fullScreen;
    };
    // Windowed mode needs a matching header and a flag of exactly 0. Other flag values and foreign
    // headers fall back to full screen, the same answer as for a missing file.
    const Case cases[] = {
        {"42 57 53 31 00 00 00 00", false},
        {"42 57 53 31 01 00 00 00", true},
        {"42 57 53 31 02 00 00 00", true},
        {"42 57 53 32 00 00 00 00", true}, // foreign
        {"", true},                        // empty
    };
    for (const Case& c : cases) {
        ScratchFolder temp;
        writeBytes(temp.file("FullScreen.dat"), hex(c.bytes));
        EXPECT_EQ(loadFullScreen(temp.folder()), c.fullScreen) << c.bytes;
    }
    ScratchFolder empty;
    EXPECT_TRUE(loadFullScreen(empty.folder()));
}

TEST(WindowStateFileTest, SaveAndApplyThroughTheApplication) {
    ScratchFolder temp;
    RecordsFakeApplication app;
    app.m_position = Vector3(100.0f, 40.0f, 0.0f);
    app.m_viewportWidth = 1040.0f;
    app.m_viewportHeight = 780.0f;
    ASSERT_TRUE(saveWindowState(&app, temp.folder()));
    EXPECT_EQ(readBytes(temp.file("WindowState.dat")),
              hex("42 57 53 31 64 00 00 00 28 00 00 00 10 04 00 00 0C 03 00 00"));
    app.m_viewportWidth = 799.75f;
    ASSERT_TRUE(saveWindowState(&app, temp.folder()));
    // Byte 12 is the low byte of the width, after the 4-byte header, x and y. The fraction of
    // 799.75 is cut off: rounding would give 800, or 0x320, and a low byte of 0x20.
    EXPECT_EQ(readBytes(temp.file("WindowState.dat"))[12], 0x1F); // 799 = 0x31F

    loadWindowState(&app, temp.folder());
    EXPECT_EQ(app.m_log,
              (std::vector<std::string>{"setWindowPosition 100,40", "setWindowSize 799x780"}));

    // Full screen: nothing written, the earlier file stays, nothing applied.
    const std::vector<uint8_t> before = readBytes(temp.file("WindowState.dat"));
    app.m_fullScreen = true;
    app.m_viewportWidth = 1440.0f;
    // Returns true although nothing is written: skipping the save in full screen is not a failure.
    // The 1440 set above would show up in the file if the full-screen size were stored.
    EXPECT_TRUE(saveWindowState(&app, temp.folder()));
    EXPECT_EQ(readBytes(temp.file("WindowState.dat")), before);
    app.m_log.clear();
    loadWindowState(&app, temp.folder());
    EXPECT_TRUE(app.m_log.empty());
    ASSERT_TRUE(saveFullScreen(&app, temp.folder()));
    EXPECT_EQ(readBytes(temp.file("FullScreen.dat")), hex("42 57 53 31 01 00 00 00"));
    EXPECT_TRUE(loadFullScreen(temp.folder()));

    // Garbage sizes are not applied at all.
    app.m_fullScreen = false;
    // Position and height are usable here and only the width is not. An empty log shows that the
    // record is refused as a whole, without moving the window first.
    for (int32_t width : {0, -1, 100000}) {
        writeBytes(temp.file("WindowState.dat"),
                   serializeWindowState(WindowStateRecord{10, 10, width, 600}));
        app.m_log.clear();
        loadWindowState(&app, temp.folder());
        EXPECT_TRUE(app.m_log.empty()) << width;
    }
}

TEST(WindowStateFileTest, FailedWritesKeepTheOldFile) {
    ScratchFolder temp;
    const String folder = temp.folder();
    RecordsFakeApplication app;
    // The sizes 20 and 8 are the lengths of the golden byte strings for the two files. The fake
    // application is not in full screen by default, which this needs, since a full-screen save
    // writes nothing and so could not fail.
    expectFailedSaveKeepsOld(temp.file("WindowState.dat"), hex("42 57 53 31"), 20,
                             [&] { return saveWindowState(&app, folder); });
    expectFailedSaveKeepsOld(temp.file("FullScreen.dat"), hex("42 57 53 31"), 8,
                             [&] { return saveFullScreen(&app, folder); });
}

TEST(RecordDamageTest, DamagedFilesSettleAfterOneLoadAndSave) {
    // Whatever a damaged file holds, what the reader makes of it is written
    // back as a file that reads into the same records.
    using Pass = std::vector<uint8_t> (*)(const std::vector<uint8_t>&);
    // The order must match seeds below, because the same kind indexes both arrays. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers.
    const Pass passes[] = {
        [](const std::vector<uint8_t>& in) {
            HighScoreTable table;
            applyHighScores(parseHighScores(in), table);
            return serializeHighScores(table);
        },
        [](const std::vector<uint8_t>& in) {
            ProfileList list;
            applyProfiles(parseProfiles(in), list);
            return serializeProfiles(list);
        },
        [](const std::vector<uint8_t>& in) {
            ProgressStore store;
            applyProgress(parseProgress(in), store);
            return serializeProgress(store);
        },
    };
    ProfileList profiles;
    populateProfiles(profiles);
    ProgressStore progress;
    progress.get(GameTypeKey(0, 3, 2), 0)[0] = 1;
    progress.get(GameTypeKey(0, 3, 2), 1)[2] = -4;
    const std::vector<uint8_t> seeds[] = {serializeHighScores(populatedHighScores()),
                                          serializeProfiles(profiles), serializeProgress(progress)};
    Mutator mutator(7);
    for (int round = 0; round < 3000; ++round) {
        // Takes the three file kinds in turn, 1000 rounds for each.
        const int kind = round % 3;
        const std::vector<uint8_t> input = mutator.mutate(seeds[kind]);
        const std::vector<uint8_t> once = passes[kind](input);
        // The first pass may drop or change damaged records, so its result is not compared with
        // the seed. The second pass must return its input unchanged; otherwise a file could keep
        // losing or shifting data each time the game loads and saves it.
        ASSERT_EQ(passes[kind](once), once) << "kind " << kind << " round " << round;
    }
}
