// The preferences dialog over the real game screen in a window: opened on the paused game as R
// opens it, and on the running game as a menu item opens it. Pictures in
// <test output>/prefs/.

#include <gtest/gtest.h>

#include <string>

#include "gameview/GameplayState.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/harness/WindowHarness.h"

namespace {

// Logical units are window pixels in the harness's 800 x 600 window.
constexpr int kPuzzleTab[2] = {608, 56};
constexpr int kCancel[2] = {662, 498};

// How many pixels of the row of the Puzzle page's note (white text at y 517) are white.
int whiteInNoteRow(const HarnessFrame& frame) {
    int white = 0;
    for (int y = 517; y < 533; ++y) {
        for (int x = 176; x < 560; ++x) {
            const uint32_t p = frame.at(x, y);
            white += HarnessFrame::red(p) > 230 && HarnessFrame::green(p) > 230 &&
                             HarnessFrame::blue(p) > 230
                         ? 1
                         : 0;
        }
    }
    return white;
}

TEST(PrefsOverGame, OnThePausedGameTheNoteShowsAndCancelLeavesTheMusicPaused) {
    WindowHarnessOptions options;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    harness.tapKey(SDLK_ESCAPE);
    ASSERT_TRUE(harness.runUntil([&] { return harness.screen().isPaused(); }, 2000));
    ASSERT_TRUE(harness.musicPaused());
    harness.openPreferences();
    ASSERT_TRUE(harness.preferencesOpen());
    EXPECT_EQ(harness.pauseCount(), 1);
    const HarnessFrame general = harness.grabFrame();
    EXPECT_EQ(whiteInNoteRow(general), 0) << "no note on the General page";
    harness.clickAt(kPuzzleTab[0], kPuzzleTab[1]);
    const HarnessFrame puzzle = harness.grabFrame();
    EXPECT_GT(whiteInNoteRow(puzzle), 20) << "the note under the Puzzle list";
    harness.screenshot("over_paused_game.png", "prefs");

    harness.clickAt(kCancel[0], kCancel[1]);
    ASSERT_TRUE(harness.runUntil([&] { return !harness.preferencesOpen(); }, 1000));
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_TRUE(harness.musicPaused()) << "the game's resume starts the music again";
    EXPECT_FALSE(harness.app().isMouseCaptured());
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

TEST(PrefsOverGame, OnTheRunningGameAMenuItemPausesItOnceAndFreesThePointer) {
    WindowHarnessOptions options;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    ASSERT_TRUE(harness.app().isMouseCaptured());
    harness.openPreferencesAtTab("General");
    harness.step();
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_EQ(harness.pauseCount(), 1);
    EXPECT_FALSE(harness.app().isMouseCaptured());
    EXPECT_FALSE(harness.pausedByFocusLoss()) << "the dialog asked for it";
    harness.screenshot("over_running_game.png", "prefs");
    // A second opening at a tab, while open, pauses nothing more.
    harness.openPreferencesAtTab("Sound");
    harness.step();
    EXPECT_EQ(harness.pauseCount(), 1);
}

} // namespace
