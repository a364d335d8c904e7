// The preferences dialog over a game: opened while the game runs (as a menu item may), it pauses
// the game first, once, and frees the pointer; opened over the paused game (as R does) it pauses
// nothing more; closing it leaves game and music paused for the game's own resume.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/Game.h"
#include "gameview/PauseMenu.h"
#include "settings/Preferences.h"
#include "tests/frontend/MenuTestSupport.h"

namespace {

struct OverGameTest : ::testing::Test, PrefsWorld {
    int pauses() const { return int(std::count(sound.log.begin(), sound.log.end(), "pause")); }
};

TEST_F(OverGameTest, OpeningOverARunningGamePausesItOnceAndFreesThePointer) {
    for (const bool atTab : {false, true}) {
        SCOPED_TRACE(atTab ? "a menu item's tab" : "the dialog");
        startGame();
        ASSERT_FALSE(game->isPaused());
        ASSERT_TRUE(ui.app()->isMouseCaptured());
        sound.log.clear();
        if (atTab) {
            store->openDialogAtTab("Sound");
        } else {
            open();
        }
        EXPECT_TRUE(game->isPaused());
        EXPECT_TRUE(game->getGame()->isPaused());
        EXPECT_EQ(pauses(), 1);
        EXPECT_FALSE(ui.app()->isMouseCaptured());
        cancel();
        game->leave(ui.app());
        assets.unloadGroup(game->getAssetGroup());
        game.reset();
    }
}

TEST_F(OverGameTest, OverThePausedGameNothingPausesAgain) {
    startGame();
    game->pause();
    const int draws = ui.app()->getDrawHandlerCount();
    sound.log.clear();
    open();
    EXPECT_EQ(pauses(), 0);
    EXPECT_EQ(ui.app()->getDrawHandlerCount(), draws + 2) << "only the dialog's two";
    EXPECT_TRUE(game->getPauseMenu()->isShown());
}

TEST_F(OverGameTest, CancelLeavesTheGameAndItsMusicPaused) {
    startGame();
    game->pause();
    open();
    loadPages();
    cancel();
    EXPECT_FALSE(store->isDialogOpen());
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(sound.paused);
    EXPECT_FALSE(ui.app()->isMouseCaptured());
    // The game's own resume brings both back.
    game->resume();
    EXPECT_FALSE(sound.paused);
    EXPECT_TRUE(ui.app()->isMouseCaptured());
}

} // namespace
