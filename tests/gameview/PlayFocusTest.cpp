// The game screen in a real window and the window's focus: losing input
// focus pauses the game once, a second loss while paused changes nothing,
// focus events that are not a loss of input focus leave the game running,
// and a game abandoned during its fade-in never starts play.

#include "tests/gameview/harness/WindowHarness.h"

#include "game/Game.h"
#include "gameview/GameplayState.h"
#include "shell/SDLApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

#define REQUIRE_DISPLAY()                                                                          \
    if (!haveDisplay()) {                                                                          \
        GTEST_SKIP() << "needs an X display";                                                      \
    }

int countLines(const std::vector<std::string>& log, const std::string& line) {
    int n = 0;
    for (const std::string& entry : log) {
        n += entry == line ? 1 : 0;
    }
    return n;
}

TEST(PlayFocus, LosingInputFocusPausesOnceAndAgainChangesNothing) {
    REQUIRE_DISPLAY();
    WindowHarness harness{WindowHarnessOptions()};
    ASSERT_TRUE(harness.waitReady());
    ASSERT_TRUE(harness.app().isMouseCaptured());

    harness.pushFocus(SDL_APPINPUTFOCUS, false);
    harness.step();
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_TRUE(harness.game()->isPaused());
    EXPECT_EQ(harness.pauseCount(), 1);
    // Paused, the cursor is the player's again.
    EXPECT_FALSE(harness.app().isMouseCaptured());
    EXPECT_FALSE(harness.screen().holdsCapture());
    harness.screenshot("focus_paused.png");

    const uint64_t changes = harness.handlerListChanges();
    const size_t draws = harness.drawHandlerCount();
    const size_t inputs = harness.inputHandlerCount();
    const size_t updates = harness.updateHandlerCount();
    harness.pushFocus(SDL_APPINPUTFOCUS, false);
    harness.runFor(200);
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_EQ(harness.pauseCount(), 1);
    EXPECT_EQ(harness.handlerListChanges(), changes);
    EXPECT_EQ(harness.drawHandlerCount(), draws);
    EXPECT_EQ(harness.inputHandlerCount(), inputs);
    EXPECT_EQ(harness.updateHandlerCount(), updates);
    EXPECT_FALSE(harness.app().isMouseCaptured());

    EXPECT_EQ(countLines(harness.focusLog(), "focus lost input"), 2);
    // Both pauses were asked for by the script.
    EXPECT_FALSE(harness.pausedByFocusLoss());

    // Esc resumes and takes the mouse back, once.
    harness.tapKey(SDLK_ESCAPE);
    harness.step();
    EXPECT_FALSE(harness.screen().isPaused());
    EXPECT_TRUE(harness.app().isMouseCaptured());
    EXPECT_EQ(harness.pauseCount(), 1);
}

TEST(PlayFocus, FocusChangesOtherThanLosingInputLeaveTheGameRunning) {
    REQUIRE_DISPLAY();
    WindowHarness harness{WindowHarnessOptions()};
    ASSERT_TRUE(harness.waitReady());

    struct Case {
        uint8_t state;
        bool gained;
        const char* line;
    };
    const Case cases[] = {
        {SDL_APPMOUSEFOCUS, false, "focus lost mouse"},
        {SDL_APPMOUSEFOCUS, true, "focus gained mouse"},
        {SDL_APPINPUTFOCUS, true, "focus gained input"},
        {SDL_APPACTIVE, true, "focus gained active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        harness.pushFocus(c.state, c.gained);
        harness.runFor(100);
        EXPECT_FALSE(harness.screen().isPaused());
        EXPECT_TRUE(harness.app().isMouseCaptured());
        EXPECT_EQ(harness.pauseCount(), 0);
        ASSERT_FALSE(harness.focusLog().empty());
        EXPECT_EQ(harness.focusLog().back(), c.line);
        // The aim still follows the mouse.
        const float aim = harness.game()->getAim();
        harness.pushMouseMove(10);
        harness.step();
        EXPECT_NE(harness.game()->getAim(), aim);
    }

    // The same window does pause when input focus goes with the mouse's.
    harness.pushFocus(SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, false);
    harness.step();
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_EQ(harness.focusLog().back(), "focus lost input+mouse");
    EXPECT_EQ(harness.pauseCount(), 1);
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

// The harness's own alarm: a pause no pushed key or focus event asked for
// is what another client taking the focus looks like.
TEST(PlayFocus, APauseNobodyAskedForIsReportedAsFocusLoss) {
    REQUIRE_DISPLAY();
    WindowHarness harness{WindowHarnessOptions()};
    ASSERT_TRUE(harness.waitReady());
    harness.tapKey(SDLK_p);
    harness.step();
    ASSERT_TRUE(harness.screen().isPaused());
    EXPECT_FALSE(harness.pausedByFocusLoss());
    harness.tapKey(SDLK_p);
    harness.step();
    ASSERT_FALSE(harness.screen().isPaused());

    harness.screen().pause();
    harness.step();
    EXPECT_TRUE(harness.screen().isPaused());
    EXPECT_EQ(harness.pauseCount(), 2);
    EXPECT_TRUE(harness.pausedByFocusLoss());
}

// The fade-in lasts 500 ms; 200 ms into it the game is abandoned.
bool runIntoFade(WindowHarness& harness) {
    harness.start();
    if (!harness.runUntil([&harness] { return harness.inGame(); }, 10000)) {
        return false;
    }
    harness.runFor(200);
    return harness.inGame() && harness.readyTicks() == 0 && !harness.game()->isCannonReady();
}

TEST(PlayFocus, LeavingDuringTheFadeInNeverStartsPlay) {
    REQUIRE_DISPLAY();
    WindowHarness harness{WindowHarnessOptions()};
    ASSERT_TRUE(harness.runUntil([&harness] { return harness.menuEntries() == 1; }, 10000));
    const size_t updatesAtMenu = harness.updateHandlerCount();
    const size_t drawsAtMenu = harness.drawHandlerCount();
    const size_t inputsAtMenu = harness.inputHandlerCount();
    ASSERT_TRUE(runIntoFade(harness));
    harness.screenshot("abandon_fade.png");

    harness.screen().endGame();
    ASSERT_TRUE(harness.runUntil([&harness] { return harness.returnedToMenu(); }, 10000));
    EXPECT_FALSE(harness.inGame());
    EXPECT_EQ(harness.game(), nullptr);
    // Long past the fade's end: the fader saw the visit was over.
    harness.runFor(1000);
    EXPECT_EQ(harness.readyTicks(), 0u);
    EXPECT_FALSE(harness.app().isMouseCaptured());
    EXPECT_EQ(harness.inputHandlerCount(), inputsAtMenu);
    EXPECT_EQ(harness.drawHandlerCount(), drawsAtMenu);
    // The screen keeps one handler of its own for groups it let go of.
    EXPECT_LE(harness.updateHandlerCount(), updatesAtMenu + 1);
}

TEST(PlayFocus, DestroyingTheHarnessDuringTheFadeInIsClean) {
    REQUIRE_DISPLAY();
    std::unique_ptr<WindowHarness> harness(new WindowHarness(WindowHarnessOptions()));
    ASSERT_TRUE(runIntoFade(*harness));
    // The screen leaves with the fader still on the application's list; the
    // application then goes with it (a sanitizer run shows any touch after).
    harness.reset();

    // A harness after it works as the first did.
    WindowHarness again{WindowHarnessOptions()};
    ASSERT_TRUE(again.waitReady());
    EXPECT_NE(again.readyTicks(), 0u);
}

} // namespace
