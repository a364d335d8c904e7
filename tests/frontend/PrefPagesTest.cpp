// The General, Sound and Puzzle pages of the preferences dialog: the states their controls take
// from the store, what each control writes, what is heard at once, the cheese icons, the music
// ring, the test track, and the puzzle sets added with "Browse".

#include <gtest/gtest.h>

#include <string>

#include "frontend/BWPreferenceTab.h"
#include "frontend/GeneralPref.h"
#include "frontend/MainMenuState.h"
#include "frontend/PuzzlePref.h"
#include "frontend/SoundPref.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"
#include "ui/BWButton.h"
#include "ui/BWCheckbox.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWRadioBox.h"
#include "ui/BWSlider.h"
#include "ui/BWWindow.h"
#include "ui/StringListBoxItem.h"

namespace {

// Joins the gtest fixture to PrefsWorld, so a test body can use the world's store, ui, sound and
// dialog calls directly. The helpers below fetch their page through dialog() on each call instead
// of keeping a pointer, so they still work after a test has closed the dialog and opened it again.
// Tests that need a fresh world for each case use a plain TEST with a local PrefsWorld.
struct PagesTest : ::testing::Test, PrefsWorld {
    void showTab(PreferenceDialog::Tab tab) { click(dialog()->getTab(tab)); }
    GeneralPref* general() { return dialog()->getGeneralPage(); }
    SoundPref* soundPage() { return dialog()->getSoundPage(); }
    BWListBox* puzzles() { return dialog()->getPuzzlePage()->getList(); }
    // Copies the texts into strings of its own, so a list taken now can still be compared after
    // the dialog has been closed and reopened. The cast is unchecked and relies on the puzzle list
    // holding StringListBoxItem rows.
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (const RefPtr<BWListBoxItem>& row : puzzles()->getItems()) {
            names.push_back(static_cast<StringListBoxItem*>(row.get())->getText().c_str());
        }
        return names;
    }
    // Drawn by the dialog's panel alone: the screen behind draws from theme pictures the
    // stand-in theme lacks.
    bool textShown(const std::string& text) {
        // The match is on the whole string of one draw call. A caption drawn in two pieces, or
        // with other punctuation, counts as not shown.
        UiGraphics graphics(800, 600);
        dialog()->panel()->draw(ui.app(), &graphics);
        for (const DrawCall& call : graphics.drawn) {
            if (call.op == "text" && call.text == text) {
                return true;
            }
        }
        return false;
    }
};

// ---- General -----------------------------------------------------------------------------------

// The gear link's address for a test's length.
struct GearUrl {
    // The old address is saved in the initialiser, before the body replaces it, and the destructor
    // puts it back. The address is static state of MainMenuState, so without this it would carry
    // over into later tests. Declare it ahead of the world that reads it, as the tests below do.
    explicit GearUrl(const char* url) : before(MainMenuState::getGearUrl()) {
        MainMenuState::setGearUrl(url);
    }
    ~GearUrl() { MainMenuState::setGearUrl(before.c_str()); }
    std::string before;
};

TEST(GeneralPage, BoxesShowTheStoredValuesAsTheirKeysRead) {
    // An address is needed for the kPrefGearLink cases: without one the box is greyed out and
    // unticked whatever the store holds, as the next test shows.
    const GearUrl gear("https://example.org/gear");
    struct Case {
        int key;
        int32_t value;
        bool checked;
    };
    // Keys 4 and 14 are on only at 1; the others at anything but 0.
    const Case cases[] = {{kPrefGearLink, 2, false},       {kPrefGearLink, 1, true},
                          {kPrefOriginalSounds, 2, false}, {kPrefOriginalSounds, 1, true},
                          {kPrefAimerAlways, 2, true},     {kPrefWarnCheesy, -1, true},
                          {kPrefDangerFlash, 0, false},    {kPrefGongSound, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + "=" + std::to_string(c.value));
        // Each case gets its own world, because the value must be in the store before the dialog
        // opens and the clicks below leave edits behind.
        PrefsWorld world;
        world.store->setValue(c.key, c.value);
        world.open();
        GeneralPref* page = world.dialog()->getGeneralPage();
        // The last branch stands for kPrefGongSound. A key added to the table without a branch of
        // its own would be checked against the gong box.
        BWCheckbox* box = c.key == kPrefGearLink         ? page->getGearLinkBox()
                          : c.key == kPrefOriginalSounds ? page->getAlternateSoundBox()
                          : c.key == kPrefAimerAlways    ? page->getAimerBox()
                          : c.key == kPrefWarnCheesy     ? page->getWarningBox()
                          : c.key == kPrefDangerFlash    ? page->getDangerBox()
                                                         : page->getGongBox();
        EXPECT_EQ(box->isChecked(), c.checked);
        // A click writes the state the box takes, whatever the stored value was.
        world.click(box);
        // The write follows the tick and not the old number. With kPrefAimerAlways stored as 2 the
        // box starts ticked, so the first click writes 0 and the second writes 1, not 2. With
        // kPrefGearLink stored as 2 it starts clear, so the clicks write 1 and then 0.
        EXPECT_EQ(world.store->getEditedValue(c.key), c.checked ? 0 : 1);
        world.click(box);
        EXPECT_EQ(world.store->getEditedValue(c.key), c.checked ? 1 : 0);
        EXPECT_EQ(world.store->getValue(c.key), c.value) << "nothing counts before OK";
    }
}

TEST(GeneralPage, TheGearBoxIsGreyedOutWithoutAnAddressToLinkTo) {
    // An address is not enough by itself: the ftp one leaves the box greyed out just as the empty
    // string does.
    const struct {
        const char* url;
        bool enabled;
    } cases[] = {{"https://example.org/gear", true}, {"", false}, {"ftp://example.org", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const GearUrl gear(c.url);
        PrefsWorld world;
        // The stored choice is on in each case, so a clear box can come only from the address.
        world.store->setValue(kPrefGearLink, 1);
        world.open();
        BWCheckbox* box = world.dialog()->getGeneralPage()->getGearLinkBox();
        EXPECT_EQ(box->isEnabled(), c.enabled);
        EXPECT_EQ(box->isChecked(), c.enabled) << "a link that cannot show is not ticked";
        // Greyed: the label is drawn in grey, the others' in white; clear: the empty box.
        UiGraphics graphics(800, 600);
        world.dialog()->panel()->draw(world.ui.app(), &graphics);
        Image* const ticked = world.ui.theme()->getImage(kImageCheckboxChecked);
        int labels = 0;
        int tickedBoxes = 0;
        for (const DrawCall& call : graphics.drawn) {
            if (call.op == "text" && call.text == "Show the link to BLOOP Gear") {
                ++labels;
                // White text has full red, so a red part below 0.9 tells the grey label from a
                // white one. The count of labels after the loop makes sure this comparison ran at
                // all.
                EXPECT_EQ(call.colour.r < 0.9f, !c.enabled);
            }
            // The position is compared as well as the picture, because other boxes on the page may
            // be ticked and draw the same image.
            if (call.op == "image" && call.image == ticked && call.x == box->getPosition().x &&
                call.y == box->getPosition().y) {
                ++tickedBoxes;
            }
        }
        EXPECT_EQ(labels, 1);
        EXPECT_EQ(tickedBoxes, c.enabled ? 1 : 0);
        world.click(box);
        // The box ends up clear in both cases for different reasons: an enabled box is unticked by
        // the click, while a greyed one was clear before and ignores it. The stored edit tells
        // them apart, 0 against an untouched 1.
        EXPECT_FALSE(box->isChecked());
        // A build with an address still finds the player's choice.
        EXPECT_EQ(world.store->getEditedValue(kPrefGearLink), c.enabled ? 0 : 1);
    }
}

TEST(GeneralPage, AFrequencyNoRowHoldsShowsNeverAndStaysUntilABoxIsPressed) {
    const struct {
        // The first five pairs are the values the rows stand for. 777 and -5 match no row and fall
        // back to row 0, the same row that 0 itself selects.
        int32_t stored;
        int row;
    } cases[] = {{0, 0}, {25, 1}, {100, 2}, {500, 3}, {2000, 4}, {777, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PrefsWorld world;
        world.store->setValue(kPrefMagicChance, c.stored);
        world.open();
        GeneralPref* page = world.dialog()->getGeneralPage();
        // Going through the whole group proves that one box is checked and the rest are clear, not
        // merely that the expected one is on.
        for (int row = 0; row < GeneralPref::kFrequencyRows; ++row) {
            EXPECT_EQ(page->getFrequencyBox(row)->isChecked(), row == c.row) << row;
        }
        // Showing row 0 for 777 must not write 0: the edit stays 777 until a box is pressed, so
        // opening the dialog and pressing OK does not lose an unusual value.
        EXPECT_EQ(world.store->getEditedValue(kPrefMagicChance), c.stored);
        world.click(page->getFrequencyBox(3));
        EXPECT_EQ(world.store->getEditedValue(kPrefMagicChance), 500);
    }
}

TEST_F(PagesTest, TheCheeseIconsFollowTheirChoicesWhileThePageShows) {
    open();
    GeneralPref* page = general();
    // Reads the three icons afresh at each call, one letter or dash in a fixed place for each.
    // "A-R" means the aimer icon and the icon of frequency row 4 are visible and that of row 3 is
    // not.
    const auto icons = [&] {
        return std::string(page->getAimerIcon()->isVisible() ? "A" : "-") +
               (page->getFrequencyIcon(3)->isVisible() ? "C" : "-") +
               (page->getFrequencyIcon(4)->isVisible() ? "R" : "-");
    };
    EXPECT_EQ(icons(), "---");
    click(page->getAimerBox());
    EXPECT_EQ(icons(), "A--");
    click(page->getFrequencyBox(3));
    EXPECT_EQ(icons(), "AC-");
    // Row 4 takes over from row 3, so the earlier icon has to go when the new one appears.
    click(page->getFrequencyBox(4));
    EXPECT_EQ(icons(), "A-R");
    showTab(PreferenceDialog::kSound);
    EXPECT_EQ(icons(), "---") << "hidden with the page";
    showTab(PreferenceDialog::kGeneral);
    // The icons come back from the choices still held by the boxes, with no new click on them.
    EXPECT_EQ(icons(), "A-R");
    click(page->getAimerBox());
    click(page->getFrequencyBox(1));
    EXPECT_EQ(icons(), "---");
    EXPECT_TRUE(textShown("Use original BLOOP sound"));
}

// ---- Sound -------------------------------------------------------------------------------------

TEST_F(PagesTest, SlidersSetTheVolumeWhileDraggedAndShowTheTruncatedPercent) {
    // Both numbers are sensitive to truncation. In single precision 53 / 100 * 100 comes out just
    // below 53, and cutting off the fraction would give 52; 59 would likewise become 58. The
    // checks after showTab catch a page that writes such a value back.
    store->setValue(kPrefMusicVolume, 53);
    store->setValue(kPrefEffectsVolume, 59);
    open();
    showTab(PreferenceDialog::kSound);
    // Showing the page tells the sliders' handlers their values: the stored ones come back.
    EXPECT_EQ(store->getEditedValue(kPrefMusicVolume), 53);
    EXPECT_EQ(store->getEditedValue(kPrefEffectsVolume), 59);
    EXPECT_EQ(std::string(soundPage()->getPercentLabel(0)->getText().c_str()), "53%");
    BWSlider* music = soundPage()->getSlider(0);
    // 0.999 separates truncating from rounding: the label and the store must say 99, where
    // rounding would say 100. Firing the change runs the slider's handler, as a drag would.
    music->setValue(0.999f);
    music->fireChange();
    EXPECT_EQ(std::string(soundPage()->getPercentLabel(0)->getText().c_str()), "99%");
    EXPECT_EQ(store->getEditedValue(kPrefMusicVolume), 99);
    EXPECT_FLOAT_EQ(sound.musicVolume, 0.999f) << "the player hears the slider itself";
    // A press on the track puts the knob under the pointer at once.
    const Vector3 at = music->getPosition();
    // One unit in from the slider's left edge, so the value must fall close to zero; the test
    // allows anything below 10 percent.
    clickAt(at.x + 1, at.y + 5);
    EXPECT_LT(store->getEditedValue(kPrefMusicVolume), 10);
    EXPECT_EQ(store->getValue(kPrefMusicVolume), 53);
    cancel();
    EXPECT_LT(sound.musicVolume, 0.1f) << "Cancel leaves the player as the slider left it";
}

TEST_F(PagesTest, TheMusicSwitchActsAtOnceTheEffectsSwitchOnlyAfterOk) {
    open();
    showTab(PreferenceDialog::kSound);
    // Opening the dialog and showing the page may already have reached the player, so the log is
    // emptied to hold just what the clicks cause.
    sound.log.clear();
    click(soundPage()->getOffBox(0));
    EXPECT_EQ(sound.log, (std::vector<std::string>{"music off"}));
    EXPECT_EQ(store->getEditedValue(kPrefMusicOn), 0);
    click(soundPage()->getOffBox(1));
    EXPECT_EQ(store->getEditedValue(kPrefEffectsOn), 0);
    EXPECT_TRUE(sound.effectsOn) << "not heard before OK";
    // Every press counts, also on the box already chosen.
    click(soundPage()->getOffBox(0));
    // Two entries for three presses: the two on the music box each count, and the effects press
    // between them added nothing.
    EXPECT_EQ(sound.log.size(), 2u);
    ok();
    EXPECT_FALSE(sound.effectsOn);
    EXPECT_EQ(store->getValue(kPrefEffectsOn), 0);
    EXPECT_EQ(store->getValue(kPrefMusicOn), 0);
}

TEST_F(PagesTest, TheMusicLabelIsARingOfSevenAndTestMusicPlaysOnce) {
    open();
    showTab(PreferenceDialog::kSound);
    BWLabel* label = soundPage()->getMusicLabel();
    const std::string first = label->getText().c_str();
    EXPECT_EQ(first, "Random");
    std::vector<std::string> seen;
    // Seven clicks go through the six tracks and end on "Random" again. The store's title is
    // compared at each step, so the label and the edit cannot drift apart.
    for (int i = 0; i < 7; ++i) {
        click(label);
        seen.push_back(label->getText().c_str());
        EXPECT_EQ(seen.back(), std::string(store->getMusicTitle().c_str()));
    }
    EXPECT_EQ(seen.back(), first);
    EXPECT_EQ(seen[0], "Tobo's Glide");
    // Moves off "Random" to the first track, so the test button has a fixed file to play and the
    // log can be compared exactly.
    click(label);
    sound.log.clear();
    click(soundPage()->getTestButton());
    EXPECT_EQ(sound.log, (std::vector<std::string>{"play BGM/Tobo's Glide.ogg once"}));
    // "Random" draws one of the six tracks.
    for (int i = 0; i < 6; ++i) {
        click(label);
    }
    ASSERT_EQ(std::string(label->getText().c_str()), "Random");
    sound.log.clear();
    click(soundPage()->getTestButton());
    ASSERT_EQ(sound.log.size(), 1u);
    // The track is drawn at random, so just the nine characters of "play BGM/" and the "once"
    // ending are compared, not the title.
    EXPECT_EQ(sound.log[0].compare(0, 9, "play BGM/"), 0) << sound.log[0];
    EXPECT_NE(sound.log[0].find(" once"), std::string::npos);
    // Leaving the tab stops it, as does "Stop".
    showTab(PreferenceDialog::kGeneral);
    EXPECT_EQ(sound.log.back(), "stop");
    showTab(PreferenceDialog::kSound);
    click(soundPage()->getTestButton());
    click(soundPage()->getStopButton());
    EXPECT_EQ(sound.log.back(), "stop");
    // The commit keeps the page's title.
    click(label);
    ok();
    EXPECT_EQ(std::string(store->getMusicTitle().c_str()), "Tobo's Glide");
}

// ---- Puzzle ------------------------------------------------------------------------------------

TEST_F(PagesTest, BrowseAddsAnUnselectedRowThatCancelDropsAndAnEmptyPathIsNoSet) {
    open();
    showTab(PreferenceDialog::kPuzzle);
    const std::vector<std::string> before = rowNames();
    // Kept as a pointer so that the later comparison asks for the very same row object, not merely
    // one with the same text.
    BWListBoxItem* selected = puzzles()->getSelectedItem();
    ASSERT_NE(selected, nullptr) << "the current set is selected";
    EXPECT_EQ(
        std::string(static_cast<StringListBoxItem*>(selected)->getText().c_str()),
        std::string(Preferences::puzzleBaseName(store->getCurrentPuzzleSet()->getPath()).c_str()));
    ui.platform().clearCalls();
    // The button at (555, 360).
    clickAt(565, 370);
    EXPECT_EQ(ui.platform().callsStartingWith("open"),
              (std::vector<std::string>{"open Puzzle Set bpz"}));
    choose("/home/player/sets/my.sets.bpz");
    // Only the last extension is cut from the file name, so "my.sets.bpz" gives the row "my.sets".
    std::vector<std::string> added = before;
    added.push_back("my.sets");
    EXPECT_EQ(rowNames(), added);
    EXPECT_EQ(puzzles()->getSelectedItem(), selected);
    clickAt(565, 370);
    choose("");
    EXPECT_EQ(rowNames(), added) << "an empty path is a cancel";
    clickAt(565, 370);
    cancelPanel();
    EXPECT_EQ(rowNames(), added);
    // The added set lived in the dialog's edits alone. After Cancel a new dialog builds its rows
    // from the store and shows the old list again.
    cancel();
    open();
    EXPECT_EQ(rowNames(), before);
}

// The list's frame draws a line inside its rectangle too; every row, its
// selection's fill included, stands inside that line and clear of it.
TEST_F(PagesTest, ThePuzzleRowsStandInsideTheFramesInnerLine) {
    // Two widths, so that rows placed at a fixed inset which happens to suit one edge picture fail
    // with the other. The pictures are set before the dialog opens.
    for (const int edge : {6, 10}) {
        SCOPED_TRACE(edge);
        ui.theme()->setImage(kImageScoreBoxTopEdge, 20, edge);
        ui.theme()->setImage(kImageScoreBoxSideEdge, edge, 20);
        open();
        showTab(PreferenceDialog::kPuzzle);
        // The frame around (176, 180)-(500, 490) and its line that far inside it.
        const Rect inner(176.0f + edge, 180.0f + edge, 500.0f - edge, 490.0f - edge);
        ASSERT_FALSE(puzzles()->getItems().empty());
        // The selection's fill is drawn for a selected row, so the first row is selected to have
        // both its text and its fill to measure.
        puzzles()->selectItem(puzzles()->getItems().front().get());
        UiGraphics graphics(800, 600);
        dialog()->panel()->draw(ui.app(), &graphics);
        const std::string first =
            static_cast<StringListBoxItem*>(puzzles()->getItems().front().get())->getText().c_str();
        int seen = 0;
        for (const DrawCall& call : graphics.drawn) {
            const bool row = call.op == "text" && call.text == first;
            // The selection's fill reaches above the text; the list's clip cuts it.
            const bool fill =
                call.op == "fill" && call.clipped && call.colour.g == 1.0f && call.colour.a < 0.5f;
            if (!row && !fill) {
                continue;
            }
            ++seen;
            // A clipped call is cut down to its clip first, because what counts is the part that
            // reaches the screen. The comparisons below are strict, so even touching the line
            // fails.
            const Rect drawn =
                call.clipped ? Rect(std::max(call.x, call.clip.x1), std::max(call.y, call.clip.y1),
                                    std::min(call.x + call.w, call.clip.x2),
                                    std::min(call.y + call.h, call.clip.y2))
                             : Rect(call.x, call.y, call.x + call.w, call.y + call.h);
            EXPECT_GT(drawn.x1, inner.x1) << call.op;
            EXPECT_GT(drawn.y1, inner.y1) << call.op;
            EXPECT_LT(drawn.x2, inner.x2) << call.op;
        }
        EXPECT_GE(seen, 2) << "the first row's text and its fill";
        cancel();
    }
}

TEST_F(PagesTest, OfTwoSetsOfOneNameTheSelectedRowBecomesCurrent) {
    open();
    showTab(PreferenceDialog::kPuzzle);
    clickAt(565, 370);
    choose("/elsewhere/default.bpz");
    // A copy of the row references, so the rows stay valid while the selection changes. The set
    // just added is the last one.
    const std::vector<RefPtr<BWListBoxItem>> rows = puzzles()->getItems();
    BWListBoxItem* builtIn = nullptr;
    for (const RefPtr<BWListBoxItem>& row : rows) {
        // The last row also reads "default", so it is told apart by its pointer; what remains
        // under that name is the built-in set.
        if (row.get() != rows.back().get() &&
            static_cast<StringListBoxItem*>(row.get())->getText() == String("default")) {
            builtIn = row.get();
        }
    }
    ASSERT_NE(builtIn, nullptr);
    puzzles()->selectItem(rows.back().get());
    ok();
    // The path is compared because both sets have the same name: a commit that looked the set up
    // by name could pick the wrong one.
    EXPECT_EQ(std::string(store->getCurrentPuzzleSet()->getPath().c_str()),
              "/elsewhere/default.bpz");
    EXPECT_FALSE(store->getCurrentPuzzleSet()->isBuiltIn());
    // The set added first under the name, selected, wins as well.
    open();
    // The added set is current now and so its row is selected. The other "default" row is
    // therefore the built-in one, and selecting it proves that neither the first nor the last of
    // the name wins by its place.
    for (const RefPtr<BWListBoxItem>& row : puzzles()->getItems()) {
        if (static_cast<StringListBoxItem*>(row.get())->getText() == String("default") &&
            row.get() != puzzles()->getSelectedItem()) {
            puzzles()->selectItem(row.get());
            break;
        }
    }
    ok();
    EXPECT_TRUE(store->getCurrentPuzzleSet()->isBuiltIn());
}

TEST_F(PagesTest, TheNextGameNotesShowOnlyOverTheGame) {
    // The first note belongs to the Puzzle and Background pages, the second to the Bloops page.
    // The asterisks are part of the text drawn.
    const char* const notes[] = {"*Changes here will go into effect next game.*",
                                 "*Changes made to the current bloop set will go into effect "
                                 "next game.*"};
    open();
    showTab(PreferenceDialog::kPuzzle);
    EXPECT_FALSE(textShown(notes[0]));
    showTab(PreferenceDialog::kBloops);
    EXPECT_FALSE(textShown(notes[1]));
    cancel();
    // The dialog is closed before the game starts and opened anew over it, so the notes are judged
    // with the game as the screen behind.
    startGame();
    open();
    showTab(PreferenceDialog::kPuzzle);
    EXPECT_TRUE(textShown(notes[0]));
    showTab(PreferenceDialog::kBackground);
    EXPECT_TRUE(textShown(notes[0]));
    showTab(PreferenceDialog::kBloops);
    EXPECT_TRUE(textShown(notes[1]));
}

} // namespace
