// The high-score entry without a window: what Ok, Return, Cancel and Escape
// store, the name offered again, the marks an entry keeps, where the
// controls stand, and where the screen goes afterwards.

#include "app/KeyCodes.h"
#include "assets/ThemeSlots.h"
#include "gameview/HighScoreEntryDialog.h"
#include "records/HighScoreList.h"
#include "tests/gameview/InGameSupport.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWTextBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The stored cases look for this score at index 0 of the list and the refused cases look for
// anything else there, so it has to differ from the top score of a fresh list and be high enough
// to go in above it.
constexpr int32_t kScore = 500;

// Copies the characters out so that EXPECT_EQ compares and prints text.
std::string str(const String& s) {
    return s.c_str();
}

// A finished game asking for its entry.
void askEntry(InGame& game, bool won = false, int32_t score = kScore) {
    // askHighScore takes just the won flag, so the score must already be in the Game when the
    // entry is asked for.
    game.state()->getGame()->setScore(score);
    game.state()->askHighScore(won);
}

TEST(HighScoreEntry, WhatEachWayOutStores) {
    enum Action { kOk, kReturn, kCancel, kEscape };
    const struct {
        const char* text;
        Action action;
        bool stored;
    } cases[] = {{"Ada", kOk, true},
                 {"Ada", kReturn, true},
                 {"", kOk, false},
                 {"Ada", kCancel, false},
                 {"Ada", kEscape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.action));
        InGame game;
        game.open();
        // Read before the dialog opens, so that the refused cases can show the preference is
        // unchanged without assuming what it holds.
        const std::string settingsName = str(game.screen.prefs()->getHighScoreName());
        askEntry(game);
        HighScoreEntryDialog* dialog = game.state()->getEntryDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isShown());
        EXPECT_TRUE(dialog->getTextBox()->isFocused());
        // Replaces whatever name the dialog offered, so the outcome depends on the case's own
        // text.
        dialog->getTextBox()->setText(c.text);
        switch (c.action) {
        case kOk:
            // answerEntry clicks the middle of the button, stepping the application after the
            // move, the press and the release, so the click travels the same input path as a
            // player's.
            game.answerEntry(true);
            break;
        case kCancel:
            game.answerEntry(false);
            break;
        case kReturn:
        case kEscape: {
            const int key = c.action == kReturn ? KeyCodes::kReturn : KeyCodes::kEscape;
            game.press(key);
            game.release(key);
            break;
        }
        }
        const HighScoreEntry& top = game.list().at(0);
        // One comparison serves both outcomes: a stored entry must put 500 on top, a refused one
        // must leave another score there.
        EXPECT_EQ(top.score == static_cast<uint32_t>(kScore), c.stored);
        if (c.stored) {
            EXPECT_EQ(str(top.name), "Ada");
            // A stored name goes to two places besides the entry itself: the table, whose current
            // name the next dialog offers, and the preferences.
            EXPECT_EQ(str(game.table.getCurrentName()), "Ada");
            EXPECT_EQ(str(game.screen.prefs()->getHighScoreName()), "Ada");
        } else {
            EXPECT_EQ(str(game.table.getCurrentName()), "");
            EXPECT_EQ(str(game.screen.prefs()->getHighScoreName()), settingsName);
        }
        EXPECT_EQ(game.menu.entered, 1) << "the screen goes on once";
        EXPECT_EQ(game.state()->getEntryDialog(), nullptr);
        // Showing the dialog moves this count to -1, so 0 here means that the way out gave the
        // capture back.
        EXPECT_EQ(game.app().m_capture, 0);
    }
}

TEST(HighScoreEntry, TheLastNameIsOfferedAndTheMarksAreKept) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won);
        InGame game;
        // The offer comes from the table's current name, which therefore has to be set before the
        // entry is asked for.
        game.table.setCurrentName("Grace");
        game.open();
        // The two marks take different routes: cheesy is read from the Game, while won is the
        // argument of askHighScore.
        game.state()->getGame()->setCheesy(true);
        askEntry(game, won);
        HighScoreEntryDialog* dialog = game.state()->getEntryDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(str(dialog->getTextBox()->getText()), "Grace");
        // Ok without typing stores the offered name as it stands.
        game.answerEntry(true);
        const HighScoreEntry& top = game.list().at(0);
        EXPECT_EQ(str(top.name), "Grace");
        EXPECT_EQ(top.score, static_cast<uint32_t>(kScore));
        EXPECT_TRUE(top.cheesy);
        EXPECT_EQ(top.won, won);
    }
}

TEST(HighScoreEntry, AScoreOffTheListGoesOnAtOnce) {
    InGame game;
    game.open();
    // Fills the whole list with 1000, so that 999 is below every entry; a slot left with a lower
    // score would let it in and open the dialog.
    for (uint32_t i = 0; i < HighScoreList::kEntries; ++i) {
        game.list().insert("Best", 1000, false, true);
    }
    askEntry(game, false, 999);
    // No frame is stepped after the ask, so the menu must be entered inside askHighScore itself.
    EXPECT_EQ(game.state()->getEntryDialog(), nullptr);
    EXPECT_EQ(game.menu.entered, 1);
    EXPECT_EQ(game.app().m_capture, 0);
}

TEST(HighScoreEntry, Layout) {
    InGame game;
    game.open();
    askEntry(game);
    HighScoreEntryDialog* dialog = game.state()->getEntryDialog();
    ASSERT_NE(dialog, nullptr);
    // "You got a high score!" is 210 wide at (0, 0); "Enter your name:" (160)
    // is centred under it at (25, 24); the box, 200 wide, under that.
    const BWTextBox* box = dialog->getTextBox();
    // Centred under the 210 wide headline: (210 - 200) / 2 = 5.
    EXPECT_EQ(box->getPosition().x, 5.0f);
    EXPECT_EQ(box->getPosition().y, 48.0f);
    EXPECT_EQ(box->getWidth(), 200.0f);
    EXPECT_EQ(box->getHeight(), 30.0f);
    // Ok right of the box's centre, Cancel ending left of it, both below it.
    EXPECT_EQ(str(dialog->getOkButton()->getText()), "Ok");
    // The box's centre is 5 + 200 / 2 = 105 and Ok starts 5 to the right of it. Its top is 48 + 30
    // for the box plus a gap of 10, which gives 88.
    EXPECT_EQ(dialog->getOkButton()->getPosition().x, 110.0f);
    EXPECT_EQ(dialog->getOkButton()->getPosition().y, 88.0f);
    EXPECT_EQ(str(dialog->getCancelButton()->getText()), "Cancel");
    // Cancel ends 5 left of the centre at 100, so with a width of 92 its left edge is 8.
    EXPECT_EQ(dialog->getCancelButton()->getPosition().x, 105.0f - 92.0f - 5.0f);
    EXPECT_EQ(dialog->getCancelButton()->getPosition().y, 88.0f);
    EXPECT_EQ(dialog->getDialog()->getButton(BWDialog::kRoleDefault), dialog->getOkButton());
    EXPECT_EQ(dialog->getDialog()->getButton(BWDialog::kRoleCancel), dialog->getCancelButton());
    EXPECT_EQ(str(dialog->getDialog()->getTitle()), "High Score");
}

TEST(HighScoreEntry, ShowingTwiceAndHidingTwiceMoveTheCaptureOnce) {
    ScreenApplication app;
    // There is no InGame here to supply the text box's frame, so the theme gets both images before
    // the dialog is built.
    app.m_theme->setImage(kImageTextBoxEnd, 8, 30);
    app.m_theme->setImage(kImageTextBoxMiddle, 8, 30);
    const RefPtr<HighScoreEntryDialog> dialog =
        RefPtr<HighScoreEntryDialog>::adopt(new HighScoreEntryDialog(&app));
    // Counted after construction, so the difference checked below comes from show alone.
    const int inputs = app.m_inputs;
    dialog->show();
    dialog->show();
    // A second show that counted again would leave -2 here, and a single hide could then not bring
    // it back to 0.
    EXPECT_EQ(app.m_capture, -1);
    // The dialog and the box's focus handler.
    EXPECT_EQ(app.m_inputs, inputs + 2);
    dialog->hide();
    dialog->hide();
    EXPECT_EQ(app.m_capture, 0);
    EXPECT_EQ(app.m_inputs, inputs);
    EXPECT_FALSE(dialog->getTextBox()->isFocused());
}

TEST(HighScoreEntry, AfterTheEntryTheMenuUnlessTheLimitRanOut) {
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired);
        InGame game;
        game.open();
        if (expired) {
            // InGame's constructor creates the limit, so it can be expired only once the game
            // exists.
            PlayTimeLimit::instance()->expireNow();
        }
        // Calls the step that follows the entry directly, with no dialog open. An expired limit
        // quits the application once instead of entering the menu.
        game.state()->afterHighScore();
        EXPECT_EQ(game.menu.entered, expired ? 0 : 1);
        EXPECT_EQ(game.app().m_quits, expired ? 1 : 0);
    }
}

} // namespace
