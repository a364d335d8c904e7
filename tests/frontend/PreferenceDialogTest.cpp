// The preferences dialog as a whole: what opening puts on the lists, what OK and Cancel commit,
// save and keep, the warning after OK, the music at close, a second opening at a tab, the keys
// it ignores, its depths, and the lists once it is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "assets/ThemeSlots.h"
#include "frontend/BWPreferenceTab.h"
#include "frontend/BackgroundListBoxItem.h"
#include "frontend/GeneralPref.h"
#include "frontend/PreferenceView.h"
#include "frontend/PuzzlePref.h"
#include "frontend/SoundPref.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWButton.h"
#include "ui/BWCheckbox.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWRadioBox.h"

namespace {

using Tab = PreferenceDialog::Tab;

// gtest builds a new fixture for each TEST_F, so the store, the screen and the sound log a test
// sees through PrefsWorld are its own. The current profile is the exception: it sits in the
// ProfileList singleton and outlasts the test, which is why tests that depend on it hold a
// NoProfile.
struct DialogTest : ::testing::Test, PrefsWorld {
    // Packs the draw, input and update handler counts into one string, so a single comparison
    // covers all three. It compares counts, not identities: one handler swapped for another would
    // go unnoticed.
    std::string lists() {
        SDLApplication* app = ui.app();
        return std::to_string(app->getDrawHandlerCount()) + "/" +
               std::to_string(app->getInputHandlerCount()) + "/" +
               std::to_string(app->getUpdateHandlerCount());
    }
    void showTab(Tab tab) { click(dialog()->getTab(tab)); }
    bool fileSaved() const { return std::filesystem::exists(folder / "PrefSaver.dat"); }
    // The lines the sound player got since the mark.
    std::vector<std::string> musicSince(size_t mark) const {
        // The mark is a log size taken before the action under test, so it must come from this
        // same log and not exceed its present size. If nothing was logged since, the result is
        // empty.
        return std::vector<std::string>(sound.log.begin() + long(mark), sound.log.end());
    }
};

// Clears the current profile for a scope and puts the old one back in the destructor. That way the
// singleton is restored even when a failed ASSERT returns from the test early.
struct NoProfile {
    NoProfile() : m_old(ProfileList::instance()->getCurrent()) {
        ProfileList::instance()->setCurrent(nullptr);
    }
    ~NoProfile() { ProfileList::instance()->setCurrent(m_old); }
    Profile* m_old;
};

TEST_F(DialogTest, OpeningPutsTheBackdropBehindTheModalPanelOnGeneral) {
    const SDLApplication* app = ui.app();
    const int draws = app->getDrawHandlerCount();
    const int inputs = app->getInputHandlerCount();
    // Set before opening, so the loop further down also shows that a value changed just beforehand
    // reaches the working copy.
    store->setValue(kPrefMagicChance, 500);
    open();
    EXPECT_EQ(app->getDrawHandlerCount(), draws + 2);
    EXPECT_EQ(app->getInputHandlerCount(), inputs + 2);
    EXPECT_TRUE(ui.app()->isDialogShown()) << "the panel counts as a dialog";
    // The dialog edits a copy of the values. Right after opening, each key of that copy must equal
    // the store's own value.
    for (int key = 0; key < Preferences::kKeyCount; ++key) {
        EXPECT_EQ(store->getEditedValue(key), store->getValue(key)) << key;
    }
    for (int tab = 0; tab < PreferenceDialog::kTabCount; ++tab) {
        EXPECT_EQ(dialog()->getTab(Tab(tab))->isSelected(), tab == PreferenceDialog::kGeneral);
    }
    // Selection must also drive visibility: a control of the General page shows while the list of
    // another page stays hidden.
    EXPECT_TRUE(dialog()->getGeneralPage()->getAimerBox()->isVisible());
    EXPECT_FALSE(bloops()->getList()->isVisible());
    // OK is exactly as large as Cancel, above it.
    BWButton* okButton = dialog()->getOkButton();
    BWButton* cancelButton = dialog()->getCancelButton();
    EXPECT_EQ(okButton->getSize(), cancelButton->getSize());
    // Equal sizes alone would not tell which button set the size. A width above 44 rules out that
    // OK kept the width of its own label.
    EXPECT_GT(okButton->getWidth(), 20.0f + 24.0f) << "wider than its own label";
    EXPECT_EQ(okButton->getPosition(), Vector3(630, 445, 0));
    EXPECT_EQ(cancelButton->getPosition(), Vector3(630, 485, 0));
    // The panel is the newer handler: its quads lie in front of the backdrop's.
    const std::vector<DrawCall>& calls = ui.drawFrame();
    Image* backdrop = ui.theme()->getImage(kImageDialogBackdrop);
    const auto back = std::find_if(calls.begin(), calls.end(),
                                   [&](const DrawCall& call) { return call.image == backdrop; });
    // The search yields end() when the picture was not drawn, and the depth comparison below
    // dereferences the result, so this has to be an ASSERT. The same holds for the radio picture.
    ASSERT_NE(back, calls.end());
    const auto radio = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& call) {
        return call.image == ui.theme()->getImage(kImageRadioChecked);
    });
    ASSERT_NE(radio, calls.end());
    // A greater depth is nearer to the viewer.
    EXPECT_GT(radio->depth, back->depth);
}

TEST_F(DialogTest, OkWithoutAChangeCommitsSavesAndWarns) {
    // Without a profile no statistics set is in use, so the message expected below is the plain
    // cheesy one.
    const NoProfile none;
    // Both values go straight into the store before opening. The pages then show them as they are,
    // and OK has no edit to commit.
    store->setValue(kPrefAimerAlways, 1);
    store->setValue(kPrefWarnCheesy, 1);
    open();
    loadPages();
    // Taken after the pages have loaded, so that the log from here on holds what closing does to
    // the music and not what opening did.
    const size_t mark = sound.log.size();
    ok();
    // Two different states are checked here: the store no longer has a preferences dialog, while
    // the application still shows a dialog, namely the warning.
    EXPECT_FALSE(store->isDialogOpen());
    EXPECT_TRUE(fileSaved());
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Warning: Your current preference settings will earn you a cheesy "
                              "score.  "}));
    EXPECT_TRUE(ui.app()->isDialogShown()) << "the warning stands alone over the screen";
    // Guards the front() call below, which is undefined on an empty vector.
    ASSERT_FALSE(musicSince(mark).empty());
    EXPECT_EQ(musicSince(mark).front(), "stop");
}

TEST_F(DialogTest, CancelSavesNothingAndKeepsWhatThePagesChangeDirectly) {
    const NoProfile none;
    store->setValue(kPrefWarnCheesy, 1);
    // The puzzle set and the title are noted before opening, as the values to compare with after
    // Cancel.
    PuzzleSetInfo* const currentSet = store->getCurrentPuzzleSet();
    const String title = store->getMusicTitle();
    open();
    loadPages();
    // Edits of the working copy.
    click(dialog()->getGeneralPage()->getAimerBox());
    EXPECT_EQ(store->getEditedValue(kPrefAimerAlways), 1);
    showTab(PreferenceDialog::kPuzzle);
    BWListBox* puzzles = dialog()->getPuzzlePage()->getList();
    // Picks whichever of the first two rows is not selected: if row 0 is selected this is row 1,
    // otherwise row 0. Clicking the selected row would change nothing and leave the Cancel check
    // without meaning. The list needs at least two rows.
    BWListBoxItem* other = puzzles->getItems()[0].get() == puzzles->getSelectedItem()
                               ? puzzles->getItems()[1].get()
                               : puzzles->getItems()[0].get();
    click(other);
    // Confirms that the page really moved to another puzzle set, so that finding the old set in
    // the store after Cancel proves the choice was dropped.
    ASSERT_EQ(puzzles->getSelectedItem(), other);
    // Changes made in the store and the player at once.
    showTab(PreferenceDialog::kSound);
    SoundPref* soundPage = dialog()->getSoundPage();
    // A click on the label moves on to another title, which is compared with the noted one after
    // Cancel.
    click(soundPage->getMusicLabel());
    click(soundPage->getOffBox(0));
    showTab(PreferenceDialog::kBackground);
    BWListBox* grid = backgrounds()->getList();
    // Clicking a background row flips its enabled flag. The first background starts enabled, so it
    // must read as disabled at the end.
    click(grid->getItems()[0].get());
    showTab(PreferenceDialog::kBloops);
    // Row 1 of the list stands for entry 1 of the store's piece sets. The ASSERT below checks that
    // pairing before Cancel is pressed.
    PrefBloopItem* chosen = store->getBloopSets()[1].get();
    click(bloops()->getList()->getItems()[1].get());
    ASSERT_EQ(store->getSelectedBloopSet(), chosen);

    cancel();
    EXPECT_FALSE(store->isDialogOpen());
    EXPECT_EQ(store->getValue(kPrefAimerAlways), 0);
    EXPECT_EQ(store->getCurrentPuzzleSet(), currentSet);
    // The direct changes checked below therefore live in memory; closing by Cancel has not written
    // them to the file.
    EXPECT_FALSE(fileSaved());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(store->getMusicTitle() == title) << "the music choice stays";
    EXPECT_FALSE(sound.musicOn) << "the music switch stays";
    EXPECT_FALSE(store->getBackgrounds()[0]->isEnabled()) << "the flag stays";
    EXPECT_EQ(store->getSelectedBloopSet(), chosen) << "the piece-set choice stays";
}

TEST(DialogWarnings, WhatTheBoxesAndTheStatisticsSetAskFor) {
    // Declared outside the loop because ProfileList is handed its address: it has to outlive each
    // world that may look at the current profile.
    Profile player(String("Ann"), 1, 0, 0);
    struct Case {
        bool statistics;
        bool aimer;    // the Aimer box clicked on
        bool warn;     // the warning box clicked on
        bool reminder; // key 0, which no box shows
        const char* text;
    };
    // In these rows the cheesy text appears where aimer and warn are both on, and the statistics
    // text where a profile is set and the reminder is on. The fourth row, {true, true, true, true}
    // being the third, shows both joined into one message instead of two.
    const Case cases[] = {
        {false, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {false, true, false, true, nullptr},
        {true, true, true, true,
         "Warning: You are using a player statistics set and your current preference settings "
         "will earn you a cheesy score.  "},
        {true, false, true, true,
         "Warning: You are using a player statistics set.  All scores will be recorded in this "
         "set until changed.  "},
        {true, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {true, false, false, false, nullptr},
    };
    // Restored by hand after the loop. The loop uses EXPECT throughout; an ASSERT added there
    // could return early and leave the singleton pointing at the destroyed player.
    Profile* const old = ProfileList::instance()->getCurrent();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.statistics) + std::to_string(c.aimer) +
                     std::to_string(c.warn) + std::to_string(c.reminder));
        ProfileList::instance()->setCurrent(c.statistics ? &player : nullptr);
        PrefsWorld world;
        // The reminder has no box to click, so it is set in the store before opening. The other
        // two switches are clicked, which sends them through the working copy and OK.
        world.store->setValue(kPrefStatsReminder, c.reminder ? 1 : 0);
        world.open();
        world.loadPages();
        GeneralPref* general = world.dialog()->getGeneralPage();
        if (c.aimer) {
            world.click(general->getAimerBox());
        }
        if (c.warn) {
            world.click(general->getWarningBox());
        }
        world.click(world.dialog()->getOkButton());
        world.ui.advance(16);
        // A null text means that OK leaves no message and no dialog on the screen.
        if (c.text == nullptr) {
            EXPECT_TRUE(world.messages().empty());
            EXPECT_FALSE(world.ui.app()->isDialogShown());
        } else {
            EXPECT_EQ(world.messages(), (std::vector<std::string>{c.text}));
            EXPECT_TRUE(world.ui.app()->isDialogShown());
        }
    }
    ProfileList::instance()->setCurrent(old);
}

TEST(DialogMusic, TheMusicAfterCloseOverTheMenuAGameAndALevelWithItsOwnTrack) {
    struct Case {
        const char* where;
        const char* track;
        std::vector<std::string> after;
    };
    // Over the menu, closing just stops the dialog's music. Over a game the music is started again
    // and paused at once, because the game is still paused. An empty track falls back to the
    // chosen title, while a level's own track takes precedence over it.
    const Case cases[] = {
        {"menu", "", {"stop"}},
        {"game", "", {"stop", "play BGM/Tobo's Glide.ogg loop", "pause"}},
        {"game", "BGM/Level Track.ogg", {"stop", "play BGM/Level Track.ogg loop", "pause"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.track);
        PrefsWorld world;
        // Gives the game row without a track a known title to expect.
        world.store->nextMusicChoice(); // "Tobo's Glide"
        if (std::string(c.where) == "menu") {
            world.enterMenu();
        } else {
            world.startGame(c.track);
        }
        world.open();
        world.loadPages();
        const size_t mark = world.sound.log.size();
        world.cancel();
        EXPECT_EQ(
            std::vector<std::string>(world.sound.log.begin() + long(mark), world.sound.log.end()),
            c.after);
        EXPECT_EQ(world.sound.paused, std::string(c.where) == "game");
    }
}

TEST_F(DialogTest, OpeningAtATabWhileOpenOnlySwitchesTheTab) {
    open();
    click(dialog()->getGeneralPage()->getAimerBox());
    // The same pointer, the same handler counts and a surviving edit together show that the dialog
    // was not rebuilt.
    const PreferenceDialog* before = dialog();
    const std::string onLists = lists();
    store->openDialogAtTab("Sound");
    EXPECT_EQ(dialog(), before);
    EXPECT_EQ(lists(), onLists);
    EXPECT_EQ(store->getEditedValue(kPrefAimerAlways), 1) << "the edit is kept";
    EXPECT_TRUE(dialog()->getTab(PreferenceDialog::kSound)->isSelected());
    EXPECT_FALSE(dialog()->getTab(PreferenceDialog::kGeneral)->isSelected());
    // An unknown name is not ignored: it matches no tab, so all of them end up deselected, General
    // and Sound included.
    store->openDialogAtTab("Nothing");
    for (int tab = 0; tab < PreferenceDialog::kTabCount; ++tab) {
        EXPECT_FALSE(dialog()->getTab(Tab(tab))->isSelected()) << tab;
    }
}

TEST_F(DialogTest, ReturnAndEscapeDoNothing) {
    open();
    const std::string onLists = lists();
    // 13 is Return and 27 is Escape. Two advances follow each key, so a reaction put off to a
    // later step would show as well.
    for (const int key : {13, 27}) {
        ui.key(key);
        ui.advance(16);
        ui.advance(16);
    }
    EXPECT_TRUE(store->isDialogOpen());
    EXPECT_EQ(lists(), onLists);
}

TEST_F(DialogTest, EveryDepthOfTheDialogIsZeroOrMore) {
    open();
    loadPages();
    for (int tab = 0; tab < PreferenceDialog::kTabCount; ++tab) {
        SCOPED_TRACE(tab);
        click(dialog()->getTab(Tab(tab)));
        // A separate graphics object for each tab, drawn to directly, holds the calls of the
        // dialog's view and panel without those of the screen behind.
        UiGraphics graphics(800, 600);
        dialog()->getView()->draw(ui.app(), &graphics);
        dialog()->panel()->draw(ui.app(), &graphics);
        ASSERT_FALSE(graphics.drawn.empty());
        // Zero itself is allowed: the tab picture checked below lies at exactly that depth.
        for (const DrawCall& call : graphics.drawn) {
            EXPECT_GE(call.depth, 0.0f) << call.op << " " << call.text;
        }
        // A tab's picture lies in front of the screen behind, its caption on the picture.
        const std::vector<DrawCall> pictures =
            graphics.of(ui.theme()->getImage(kImageShortTabBack));
        ASSERT_FALSE(pictures.empty());
        EXPECT_FLOAT_EQ(pictures.front().depth, 0.0f);
    }
}

TEST_F(DialogTest, TheListsAreAsBeforeOnceTheDialogIsGone) {
    const NoProfile none;
    store->setValue(kPrefAimerAlways, 1);
    store->setValue(kPrefWarnCheesy, 1);
    const std::string before = lists();
    open();
    // The lists take the wheel while shown; the loading picture stands while the tab shows.
    showTab(PreferenceDialog::kBackground);
    deliver(backgrounds()->getStartupGroup());
    // Cancel has to come while the loading picture is up, since this round tests that closing
    // takes it away too.
    ASSERT_TRUE(backgrounds()->isLoadingPictureShown());
    cancel();
    EXPECT_EQ(lists(), before);
    open();
    loadPages();
    showTab(PreferenceDialog::kBloops);
    ok();
    // After OK the warning has handlers of its own, so the counts are compared once Return has
    // closed it. This is the same key that the preferences dialog ignores.
    ASSERT_EQ(messages().size(), 1u);
    // Its one button closes the warning.
    ui.key(13);
    EXPECT_EQ(lists(), before);
}

} // namespace
