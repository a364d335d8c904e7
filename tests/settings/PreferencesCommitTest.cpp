// The settings store's lists and choices, the preferences dialog's commit and
// the seam between the store and its front end. The store's file has its own
// tests beside these.
#include "records/ProfileList.h"
#include "settings/BuiltInContent.h"
#include "settings/PrefSaverFile.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"

#include "tests/records/RecordsFakeApplication.h"
#include "tests/records/RecordsTestSupport.h"
#include "tests/settings/PrefsTestSupport.h"
#include "tests/support/BlankScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace prefs_test;
using namespace records_test;

// ---------------------------------------------------------------- the store

TEST(PreferencesStoreTest, MusicChoice) {
    TempFolder temp;
    Preferences prefs(nullptr, temp.folder());
    // Seven steps go through the six tunes and end on "Random", where the index is 0. The loop
    // leaves "Random" selected, and the getMusicPath check further down depends on that.
    const char* titles[] = {"Tobo's Glide",
                            "Rudy's City Diner",
                            "Kelmora's Catch of the day",
                            "Bristly Pyramids",
                            "Poppy Breeze",
                            "Wexed Forest",
                            "Random"};
    for (const char* title : titles) {
        prefs.nextMusicChoice();
        EXPECT_STREQ(prefs.getMusicTitle().c_str(), title);
    }
    EXPECT_EQ(prefs.getMusicIndex(), 0);
    // The file name has capitals that the title lacks, so adding a folder and an extension to the
    // title would miss the file on a case-sensitive file system.
    EXPECT_STREQ(prefs.musicPathForTitle(String("Kelmora's Catch of the day")).c_str(),
                 "BGM/Kelmora's Catch Of The Day.ogg");
    // An unknown title gives an empty path and not some default tune.
    EXPECT_STREQ(prefs.musicPathForTitle(String("Nope")).c_str(), "");
    std::set<std::string> seen;
    for (uint32_t second = 0; second < 200; ++second) {
        // The clock replaces real time, so the draw depends on the loop counter. It is captured by
        // value because the clock stays set in prefs after this pass has ended.
        prefs.setSecondsClock([second] { return second; });
        const std::string path = prefs.musicPathForTitle(String("Random")).c_str();
        EXPECT_EQ(path.rfind("BGM/", 0), 0u) << path;
        seen.insert(path);
        // Two draws within one second pick the same.
        EXPECT_EQ(std::string(prefs.getMusicPath().c_str()), path);
    }
    // All six tunes turn up within 200 seconds, and "Random" never yields a path outside them.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(PreferencesStoreTest, RandomBackgroundAndRemoval) {
    TempFolder temp;
    Preferences prefs(nullptr, temp.folder());
    prefs.init();
    // A clock that stands still makes two draws agree, which the comparison of first and second
    // relies on.
    prefs.setSecondsClock([] { return 1234u; });
    String first;
    String second;
    // Starts as true so that the later EXPECT_FALSE proves the call wrote to it. It is set to true
    // again before the last draw for the same reason.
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
    // One fewer than the 36 built-in backgrounds. Removing a path that is not in the list, as
    // below, leaves the count alone.
    EXPECT_EQ(prefs.getBackgrounds().size(), 35u);
    prefs.removeBackground(String("not/there.png"));
    EXPECT_EQ(prefs.getBackgrounds().size(), 35u);

    // Removing every enabled one ends in blank_64.
    while (!prefs.getRotation().empty()) {
        prefs.removeBackground(prefs.getRotation().front()->getPath());
    }
    String path;
    imported = true;
    EXPECT_EQ(prefs.randomBackground(path, imported), 1);
    EXPECT_STREQ(path.c_str(), "Images/backgrounds/new/blank_64.png");
    EXPECT_FALSE(imported);
}

TEST(PreferencesStoreTest, PieceSetRemoval) {
    TempFolder temp;
    RecordingFrontEnd frontEnd;
    Preferences prefs(nullptr, temp.folder());
    prefs.setFrontEnd(&frontEnd);
    // Walking the list while asking for removals works because the default sets are refused and
    // the list does not change. A removal that succeeded here would alter the sequence under the
    // loop.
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
    // After a custom set is removed the selection goes back to the first set, so it does not keep
    // pointing at the removed one.
    EXPECT_EQ(prefs.getSelectedBloopSet(), prefs.getBloopSets()[0].get());
    EXPECT_EQ(frontEnd.m_log.back(), "removeSelectedPieceSetRow");
}

TEST(PreferencesStoreTest, PuzzleBaseNames) {
    // Only what follows the last slash or backslash counts, and only its last extension is cut:
    // "My.Levels.bpz" keeps its inner dot, and the dot in "p.q" is not taken for an extension.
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
        // Guards the substr below: for a text shorter than four letters the unsigned subtraction
        // would wrap and substr would throw.
        ASSERT_GT(text.size(), 4u);
        EXPECT_EQ(text.substr(text.size() - 4), ".bpz");
        names.insert(text);
        bases.insert(Preferences::puzzleBaseName(String(name)).c_str());
    }
    // Sets drop duplicates, so 108 in both means that no two files share a name or a base name.
    // The dialog's rows show base names, and a repeated one could not be told apart there.
    EXPECT_EQ(names.size(), 108u);
    EXPECT_EQ(bases.size(), 108u);
    EXPECT_STREQ(kBuiltInPuzzleSetNames[23], "default.bpz");
}

// ---------------------------------------------------------------- the commit

namespace {

// Gives each test a Preferences with a recording front end and a temporary folder.
// ProfileList::instance() is shared by the whole process, so its current profile is cleared before
// and after; a test may point it at a local Profile, which is gone by the time TearDown runs.
class CommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_prefs.reset(new Preferences(nullptr, m_temp.folder()));
        m_prefs->setFrontEnd(&m_frontEnd);
        ProfileList::instance()->setCurrent(nullptr);
    }
    void TearDown() override { ProfileList::instance()->setCurrent(nullptr); }

    // Opening comes first because it loads the edits from the current values, which would
    // overwrite an edit made earlier. The dialog is left open afterwards.
    void commitWith(int key, int32_t value) {
        m_prefs->openDialog();
        m_prefs->setEditedValue(key, value);
        m_prefs->commitEdits();
    }

    // The declaration order matters: members are destroyed in reverse, so m_prefs goes first,
    // while the front end it points to and its folder still exist.
    TempFolder m_temp;
    RecordingFrontEnd m_frontEnd;
    std::unique_ptr<Preferences> m_prefs;
};

} // namespace

TEST_F(CommitTest, WarningsTable) {
    Profile player(String("Ann"), 1, 0, 0);
    // The cheesy part needs cheesy and warn, and the statistics part needs statistics and
    // reminder. When both hold, a single combined message appears; one alone gives its own text,
    // and neither gives none.
    struct Case {
        bool statistics;
        bool cheesy;
        bool warn;
        bool reminder;
        const char* text;
    };
    const Case cases[] = {
        {true, true, true, true,
         "Warning: You are using a player statistics set and your current preference settings "
         "will earn you a cheesy score.  "},
        {true, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {true, false, true, true,
         "Warning: You are using a player statistics set.  All scores will be recorded in this "
         "set until changed.  "},
        {true, true, false, true,
         "Warning: You are using a player statistics set.  All scores will be recorded in this "
         "set until changed.  "},
        {true, false, false, false, nullptr},
        {false, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {false, true, true, true,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {false, false, true, true, nullptr},
        {false, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.statistics) + std::to_string(c.cheesy) +
                     std::to_string(c.warn) + std::to_string(c.reminder));
        ProfileList::instance()->setCurrent(c.statistics ? &player : nullptr);
        // The front end is shared by all rows, so earlier messages must go or the count of exactly
        // one would fail.
        m_frontEnd.m_messages.clear();
        m_prefs->openDialog();
        m_prefs->setEditedValue(kPrefAimerAlways, c.cheesy ? 1 : 0);
        m_prefs->setEditedValue(kPrefWarnCheesy, c.warn ? 1 : 0);
        m_prefs->setEditedValue(kPrefStatsReminder, c.reminder ? 1 : 0);
        m_prefs->commitEdits();
        m_prefs->closeDialog();
        if (c.text == nullptr) {
            EXPECT_TRUE(m_frontEnd.m_messages.empty());
        } else {
            ASSERT_EQ(m_frontEnd.m_messages.size(), 1u);
            EXPECT_EQ(m_frontEnd.m_messages[0], c.text);
        }
    }
}

TEST_F(CommitTest, CheesyThresholds) {
    const struct {
        int key;
        int32_t value;
        bool cheesy;
    } cases[] = {{kPrefMagicChance, 100, false},
                 {kPrefMagicChance, 101, true},
                 {kPrefMagicChance, 500, true},
                 {kPrefAimerAlways, 1, true},
                 {kPrefAimerAlways, 2, false}};
    for (const auto& c : cases) {
        // Builds a new Preferences for each row. Without it the magic chance of 500 from the third
        // row would still be set in the last row and make it cheesy whatever the aimer value.
        SetUp();
        commitWith(c.key, c.value);
        EXPECT_EQ(m_prefs->isCheesy(), c.cheesy) << c.key << "=" << c.value;
        EXPECT_EQ(m_prefs->getValue(c.key), c.value);
    }
}

TEST_F(CommitTest, RotationKeepsListOrder) {
    m_prefs->openDialog();
    std::vector<RefPtr<ImageInfoPref>>& backgrounds = m_prefs->getBackgrounds();
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        // Enables indexes 0, 3, 6 up to 33 of the 36 backgrounds, which is 12. Entry i of the
        // rotation must then be the very object at 3 * i, so the commit keeps both the list order
        // and the entries themselves.
        backgrounds[i]->setEnabled(i % 3 == 0);
    }
    m_prefs->commitEdits();
    ASSERT_EQ(m_prefs->getRotation().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(m_prefs->getRotation()[i].get(), backgrounds[3 * i].get());
    }
}

TEST_F(CommitTest, SelectedRowOwnEntryBecomesCurrent) {
    m_frontEnd.m_dialogPuzzleSets = {{"/one/default.bpz", false}, {"/two/default.bpz", false}};
    m_prefs->openDialog();
    // The 108 built-in sets plus the two offered by the dialog.
    ASSERT_EQ(m_frontEnd.m_rowNames.size(), 110u);
    // Both rows read "default"; the first of the two is selected.
    m_frontEnd.m_selectedRow = 108;
    m_prefs->commitEdits();
    EXPECT_STREQ(m_prefs->getCurrentPuzzleSet()->getPath().c_str(), "/one/default.bpz");
    EXPECT_EQ(m_prefs->getPuzzleSets().size(), 110u);

    // No selected row: the current set stays.
    m_prefs->closeDialog();
    m_frontEnd.m_selectedRow = -1;
    m_prefs->openDialog();
    m_prefs->commitEdits();
    EXPECT_STREQ(m_prefs->getCurrentPuzzleSet()->getPath().c_str(), "/one/default.bpz");
    // ... and the saved file still marks it current.
    const PrefSaverFile file = parsePrefSaver(m_prefs->serialize());
    // Counts the marks as well as checking the path: two sets marked current, or none, would be
    // just as wrong in the saved file as a mark on the wrong set.
    int marked = 0;
    for (const PrefSaverPuzzleSet& set : file.puzzleSets) {
        if (set.current == 1) {
            ++marked;
            EXPECT_EQ(set.path, String("/one/default.bpz"));
        }
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(CommitTest, UncommittedEditsChangeNoValue) {
    m_prefs->openDialog();
    for (int key = 0; key < 15; ++key) {
        m_prefs->setEditedValue(key, 1000 + key);
    }
    m_prefs->closeDialog();
    for (int key = 0; key < 15; ++key) {
        EXPECT_EQ(m_prefs->getValue(key), kDefaults[key]);
    }
    // Closing without a commit writes nothing to disk.
    EXPECT_FALSE(exists(m_temp.file("PrefSaver.dat")));
    // Opening again starts the edits from the current values.
    m_prefs->openDialog();
    // Key 9 was edited to 1009 before the close. Reading 100 shows that the abandoned edit was
    // dropped and the current value taken again.
    EXPECT_EQ(m_prefs->getEditedValue(9), 100);
}

TEST_F(CommitTest, FirstOpenWithDefaultsRebuildsBackgroundsOnce) {
    m_prefs->removeBackground(m_prefs->getBackgrounds().front()->getPath());
    ASSERT_EQ(m_prefs->getBackgrounds().size(), 35u);
    m_prefs->openDialog();
    // The removed background is back by the time the dialog is built: while defaults are in use,
    // opening restores the full 36. That open also ends the defaults state, so the removal made
    // after it survives the second open with 35.
    EXPECT_EQ(m_frontEnd.m_log.front(), "build defaultsInUse=1 backgrounds=36");
    EXPECT_FALSE(m_prefs->areDefaultsInUse());
    m_prefs->closeDialog();
    EXPECT_EQ(m_frontEnd.m_dialogsAlive, 0);
    m_prefs->removeBackground(m_prefs->getBackgrounds().front()->getPath());
    m_prefs->openDialog();
    EXPECT_EQ(m_frontEnd.m_log.back(), "build defaultsInUse=0 backgrounds=35");
}

TEST(PreferencesSeamTest, WithoutAFrontEndNothingOpens) {
    TempFolder temp;
    Preferences prefs(nullptr, temp.folder());
    prefs.openDialog();
    EXPECT_FALSE(prefs.isDialogOpen());
    EXPECT_TRUE(prefs.areDefaultsInUse());
    prefs.openDialogAtTab(String("Sound"));
    EXPECT_FALSE(prefs.isDialogOpen());
    // With no front end to show a row, -1 is returned and the set is not added, as the count of
    // 108 below confirms.
    EXPECT_EQ(prefs.addPuzzleSet(String("Puzzles/x.bpz"), true), -1);
    // Editing and committing work without a dialog, so settings can be changed where no front end
    // is attached.
    prefs.setEditedValue(9, 2000);
    prefs.commitEdits();
    EXPECT_EQ(prefs.getValue(9), 2000);
    EXPECT_EQ(prefs.getPuzzleSets().size(), 108u);
    // Neither call has a dialog to act on; both must simply return.
    prefs.scheduleClose();
    prefs.closeDialog();
}

TEST(PreferencesSeamTest, OpenAndCloseInOrder) {
    TempFolder temp;
    RecordsFakeApplication app;
    RecordingFrontEnd frontEnd;
    frontEnd.m_app = &app;
    // Declared last and so destroyed first, while the application and front end it points to still
    // live. This counts here because the test ends with the dialog open.
    Preferences prefs(&app, temp.folder());
    EXPECT_TRUE(app.m_log.empty()); // construction calls nothing
    prefs.setFrontEnd(&frontEnd);
    prefs.openDialog();
    EXPECT_TRUE(prefs.isDialogOpen());
    // The Puzzle page's rows each ask for a redraw; the rest is the order.
    std::vector<std::string> log;
    for (const std::string& entry : app.m_log) {
        // Collapses each run of redraw requests into one and keeps all other entries, so the
        // expected order does not depend on the number of puzzle rows.
        if (log.empty() || entry != "requestRedraw" || log.back() != "requestRedraw") {
            log.push_back(entry);
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"build", "requestRedraw", "addDrawHandler view",
                                             "addInputHandler view", "addDrawHandler panel",
                                             "addInputHandler panel", "requestRedraw"}));
    ASSERT_EQ(app.m_draw.size(), 2u);
    EXPECT_EQ(app.name(app.m_draw.front()), "panel"); // drawn on top

    app.m_log.clear();
    prefs.openDialogAtTab(String("Sound"));
    // The dialog is already open, so choosing a tab neither builds it again nor adds handlers a
    // second time.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"selectTab Sound", "requestRedraw"}));

    app.m_log.clear();
    prefs.closeDialog();
    // Handlers are taken off before the dialog is destroyed. In the other order the application
    // would for a moment hold handlers of a dialog that no longer exists.
    EXPECT_EQ(app.m_log,
              (std::vector<std::string>{"removeDrawHandler view", "removeInputHandler view",
                                        "removeDrawHandler panel", "removeInputHandler panel",
                                        "dialog destroyed", "requestRedraw"}));
    EXPECT_FALSE(prefs.isDialogOpen());
    EXPECT_EQ(frontEnd.m_dialogsAlive, 0);
    EXPECT_TRUE(app.m_draw.empty());
    EXPECT_TRUE(app.m_input.empty());

    // A closed dialog opened at a tab is built first.
    app.m_log.clear();
    prefs.openDialogAtTab(String("Bloops"));
    EXPECT_EQ(app.m_log.front(), "build");
    // The tab is chosen after the build, as the last step before the closing redraw request.
    EXPECT_EQ(app.m_log[app.m_log.size() - 2], "selectTab Bloops");
}

TEST(PreferencesSeamTest, InitHandsTheSoundSettingsOverInOrder) {
    TempFolder temp;
    PrefImage image;
    image.values[kPrefMusicOn] = 0;
    image.values[kPrefEffectsOn] = 1;
    image.values[kPrefMusicVolume] = 150; // clamped when handed over
    image.values[kPrefEffectsVolume] = 40;
    image.values[kPrefMagicChance] = 2000;
    writeBytes(temp.file("PrefSaver.dat"), image.bytes());
    RecordsFakeApplication app;
    Preferences prefs(&app, temp.folder());
    EXPECT_TRUE(app.m_log.empty());
    prefs.init();
    // The switches go out before the volumes. Volumes are stored as percentages and handed over as
    // fractions: 40 becomes 0.4, and 150 is limited to 1 while the stored value stays 150.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"musicEnabled 0", "effectsEnabled 1",
                                                   "musicVolume 1", "effectsVolume 0.4"}));
    EXPECT_TRUE(prefs.isCheesy());
    EXPECT_EQ(prefs.getValue(kPrefMusicVolume), 150); // kept as stored
}

TEST_F(CommitTest, MusicLabelRefreshedOnlyOnTheMainMenu) {
    BlankScreen mainMenu(nullptr, 2);
    BlankScreen game(nullptr, 4);
    m_frontEnd.m_soundTitle = "Wexed Forest";
    // The game screen goes first, so the title is already "Wexed Forest" when the main menu's turn
    // comes. The label is refreshed there all the same, so the refresh depends on the screen and
    // not on a changed title.
    for (GameState* state : {static_cast<GameState*>(&game), static_cast<GameState*>(&mainMenu)}) {
        m_frontEnd.m_log.clear();
        m_prefs->setCurrentState(state);
        m_prefs->openDialog();
        m_prefs->commitEdits();
        m_prefs->closeDialog();
        const bool refreshed = std::find(m_frontEnd.m_log.begin(), m_frontEnd.m_log.end(),
                                         "refreshMusicLabel") != m_frontEnd.m_log.end();
        EXPECT_EQ(refreshed, state == &mainMenu) << state->getId();
        EXPECT_STREQ(m_prefs->getMusicTitle().c_str(), "Wexed Forest");
    }
}
