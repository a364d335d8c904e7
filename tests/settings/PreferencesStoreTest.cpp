// The settings store's lists and choices, and its side of the seam to its
// front end. The store's file has its own tests beside these; the dialog's
// life and the commit of its edits are the front end's.
#include "settings/BuiltInContent.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"

#include "tests/settings/PrefsTestSupport.h"
#include "tests/support/RecordsFakeApplication.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace prefs_test;
using namespace records_test;

// ---------------------------------------------------------------- the store

TEST(PreferencesStoreTest, MusicChoice) {
    ScratchFolder temp;
    Preferences prefs(nullptr, temp.folder());
    const char* titles[] = {"Tobo's Glide",
                            "Rudy's City Diner",
                            "Kelmora's Catch of the day",
                            "Bristly Pyramids",
                            "Poppy Breeze",
                            "Wexed Forest",
                            "Random"};
    // A new store starts on "Random", index 0, so the first step lands on index 1. Seven steps
    // pass through 1 to 6 and wrap to 0, which is why "Random" stands last in the table.
    for (const char* title : titles) {
        prefs.nextMusicChoice();
        EXPECT_STREQ(prefs.getMusicTitle().c_str(), title);
    }
    EXPECT_EQ(prefs.getMusicIndex(), 0);
    // The file name capitalises "Of The Day" where the title does not, so the path cannot be built
    // by adding an extension to the title. An unknown title gives an empty path.
    EXPECT_STREQ(prefs.musicPathForTitle(String("Kelmora's Catch of the day")).c_str(),
                 "BGM/Kelmora's Catch Of The Day.ogg");
    EXPECT_STREQ(prefs.musicPathForTitle(String("Nope")).c_str(), "");
    std::set<std::string> seen;
    // The draw follows the clock, and 200 successive seconds are enough for all six tracks to turn
    // up. The current choice is still "Random", so getMusicPath() draws too and must agree with
    // musicPathForTitle().
    for (uint32_t second = 0; second < 200; ++second) {
        prefs.setSecondsClock([second] { return second; });
        const std::string path = prefs.musicPathForTitle(String("Random")).c_str();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the path begins with "BGM/".
        EXPECT_EQ(path.rfind("BGM/", 0), 0u) << path;
        seen.insert(path);
        // Two draws within one second pick the same.
        EXPECT_EQ(std::string(prefs.getMusicPath().c_str()), path);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(PreferencesStoreTest, RandomBackgroundAndRemoval) {
    ScratchFolder temp;
    Preferences prefs(nullptr, temp.folder());
    prefs.init();
    // Holding the clock still makes the two draws below comparable; with a running clock they
    // could fall in different seconds and differ.
    prefs.setSecondsClock([] { return 1234u; });
    String first;
    String second;
    // Starts as true so that the false expected below proves the call wrote it.
    bool imported = true;
    EXPECT_EQ(prefs.randomBackground(first, imported), 1);
    prefs.randomBackground(second, imported);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(imported);

    // Removing a background takes it out of the rotation too, so a game that
    // drops a background which fails to load cannot draw it again.
    prefs.removeBackground(first);
    for (const RefPtr<ImageInfoPref>& entry : prefs.getRotation()) {
        EXPECT_NE(entry->getPath(), first);
    }
    // One of the 36 built-in backgrounds is gone. Removing a path that is not in the list then
    // changes nothing.
    EXPECT_EQ(prefs.getBackgrounds().size(), 35u);
    prefs.removeBackground(String("not/there.png"));
    EXPECT_EQ(prefs.getBackgrounds().size(), 35u);

    // Removing every enabled one ends in blank_64.
    while (!prefs.getRotation().empty()) {
        prefs.removeBackground(prefs.getRotation().front()->getPath());
    }
    String path;
    // Set back to true because the earlier draws left it false. With nothing left to draw, the
    // call still returns 1 and supplies the fallback path.
    imported = true;
    EXPECT_EQ(prefs.randomBackground(path, imported), 1);
    EXPECT_STREQ(path.c_str(), "Images/backgrounds/new/blank_64.png");
    EXPECT_FALSE(imported);
}

TEST(PreferencesStoreTest, PieceSetRemoval) {
    ScratchFolder temp;
    // Declared before the store, which is given its address, so that it is destroyed after it.
    RecordingFrontEnd frontEnd;
    Preferences prefs(nullptr, temp.folder());
    prefs.setFrontEnd(&frontEnd);
    // Each of the three default sets is selected and refused in turn. A refusal leaves the list as
    // it was, so walking over it meanwhile stays valid.
    for (const RefPtr<PrefBloopItem>& set : prefs.getBloopSets()) {
        prefs.setSelectedBloopSet(set.get());
        prefs.removeSelectedBloopSet();
    }
    EXPECT_EQ(prefs.getBloopSets().size(), 3u);
    ASSERT_EQ(frontEnd.m_messages.size(), 3u);
    EXPECT_EQ(frontEnd.m_messages[0], "Custom Bloop: You cannot remove the default bloop sets.  ");

    PrefBloopItem* custom = prefs.addBloopSet(String("/home/p/sheet.png"), false);
    prefs.setSelectedBloopSet(custom);
    prefs.removeSelectedBloopSet();
    EXPECT_EQ(prefs.getBloopSets().size(), 3u);
    // Removing the selected set moves the selection to the first entry, so it never points at the
    // removed one.
    EXPECT_EQ(prefs.getSelectedBloopSet(), prefs.getBloopSets()[0].get());
    EXPECT_EQ(frontEnd.m_log.back(), "removeSelectedPieceSetRow");
}

TEST(PreferencesStoreTest, PuzzleBaseNames) {
    // The name starts after the last slash of either kind and ends before the last dot that
    // follows it. So "/a/b.c/My.Levels.bpz" gives "My.Levels", while the dot in "/home/p.q/noext"
    // belongs to a folder and cuts nothing.
    const char* cases[][2] = {
        {"Puzzles/default.bpz", "default"},
        {"/a/b.c/My.Levels.bpz", "My.Levels"},
        {"C:\\sets\\win.bpz", "win"},
        {"/home/p.q/noext", "noext"},
        {"plain", "plain"},
        {"dir/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(Preferences::puzzleBaseName(String(c[0])).c_str(), c[1]) << c[0];
    }
}

TEST(PreferencesStoreTest, BuiltInPuzzleList) {
    std::set<std::string> names;
    std::set<std::string> bases;
    for (const char* name : kBuiltInPuzzleSetNames) {
        const std::string text(name);
        EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_."),
                  std::string::npos)
            << text;
        // Must stop the test on failure, because size() - 4 below would wrap around for a shorter
        // name.
        ASSERT_GT(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), ".bpz");
        names.insert(text);
        bases.insert(Preferences::puzzleBaseName(String(name)).c_str());
    }
    // The sets drop duplicates, so 108 in both means that many distinct names, and still as many
    // once the extension is cut off.
    EXPECT_EQ(names.size(), 108u);
    EXPECT_EQ(bases.size(), 108u);
    EXPECT_STREQ(kBuiltInPuzzleSetNames[23], "default.bpz");
}

TEST(PreferencesSeamTest, WithoutAFrontEndNothingOpens) {
    ScratchFolder temp;
    Preferences prefs(nullptr, temp.folder());
    prefs.openDialog();
    EXPECT_FALSE(prefs.isDialogOpen());
    EXPECT_TRUE(prefs.areDefaultsInUse());
    prefs.openDialogAtTab(String("Sound"));
    EXPECT_FALSE(prefs.isDialogOpen());
    EXPECT_EQ(prefs.addPuzzleSet(String("Puzzles/x.bpz"), true), -1);
    // An edited value reaches getValue() only through commitEdits(), which works without a front
    // end. Adding a puzzle set does not: it returns -1 and the list keeps its 108 entries.
    prefs.setEditedValue(9, 2000);
    prefs.commitEdits();
    EXPECT_EQ(prefs.getValue(9), 2000);
    EXPECT_EQ(prefs.getPuzzleSets().size(), 108u);
    prefs.scheduleClose();
    prefs.closeDialog();
}

TEST(PreferencesSeamTest, DialogCallsGoToTheFrontEnd) {
    ScratchFolder temp;
    RecordingFrontEnd frontEnd;
    Preferences prefs(nullptr, temp.folder());
    prefs.setFrontEnd(&frontEnd);
    prefs.openDialog();
    prefs.openDialogAtTab(String("Sound"));
    EXPECT_EQ(prefs.addPuzzleSet(String("Puzzles/x.bpz"), true), -1);
    prefs.scheduleClose();
    prefs.closeDialog();
    EXPECT_FALSE(prefs.isDialogOpen());
    // Comparing the whole log checks the order and the arguments, and also that no call was passed
    // on twice.
    EXPECT_EQ(frontEnd.m_log, (std::vector<std::string>{"openDialog", "openDialogAtTab Sound",
                                                        "addPuzzleSet Puzzles/x.bpz",
                                                        "scheduleClose", "closeDialog"}));
    // The store's own state waits for the front end's dialog to begin its edits.
    EXPECT_TRUE(prefs.areDefaultsInUse());
}

TEST(PreferencesSeamTest, InitHandsTheSoundSettingsOverInOrder) {
    ScratchFolder temp;
    PrefImage image;
    image.values[kPrefMusicOn] = 0;
    image.values[kPrefEffectsOn] = 1;
    image.values[kPrefMusicVolume] = 150; // clamped when handed over
    image.values[kPrefEffectsVolume] = 40;
    image.values[kPrefMagicChance] = 2000;
    writeBytes(temp.file("PrefSaver.dat"), image.bytes());
    RecordsFakeApplication app;
    // The constructor reads the file but tells the application nothing; the settings are handed
    // over by init(), as the empty log before it shows.
    Preferences prefs(&app, temp.folder());
    EXPECT_TRUE(app.m_log.empty());
    prefs.init();
    // Both switches go before both volumes. Volumes are stored as percentages and sent as
    // fractions: 40 becomes 0.4, and 150 would be 1.5 but is held to 1.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"musicEnabled 0", "effectsEnabled 1",
                                                   "musicVolume 1", "effectsVolume 0.4"}));
    EXPECT_TRUE(prefs.isCheesy());
    EXPECT_EQ(prefs.getValue(kPrefMusicVolume), 150); // kept as stored
}
