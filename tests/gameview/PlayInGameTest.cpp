// The in-game commands in a real window: the pause menu's buttons over the
// paused picture, the game's bar worked through the overlay's own boxes, the
// high-score entry after a lost game, and the countdown in the corner.
// Pictures go to build/test-output/gamescreen/.

#include "assets/ThemeSlots.h"
#include "tests/gameview/harness/WindowHarness.h"

#include "game/Game.h"
#include "gameview/GameplayState.h"
#include "gameview/HighScoreEntryDialog.h"
#include "gameview/PauseMenu.h"
#include "gameview/PlayTimeLimit.h"
#include "records/HighScoreList.h"
#include "records/HighScoreTable.h"
#include "shell/MenuBarOverlay.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/PlayProbes.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/CellProbe.h"
#include "ui/BWButton.h"
#include "ui/BWTextBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// An unset DISPLAY gives null, and one that is set but empty is taken as no display too.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

// A macro and not a function, because GTEST_SKIP returns from wherever it stands: it has to leave
// the test body itself, and before a harness opens a window.
#define REQUIRE_DISPLAY()                                                                          \
    if (!haveDisplay()) {                                                                          \
        GTEST_SKIP() << "needs an X display";                                                      \
    }

// One click of a free pointer at window (x, y).
void clickAt(WindowHarness& h, int x, int y) {
    // Move, press and release each get a step of their own, so one click also moves the game on by
    // three steps.
    h.pushMouseAt(x, y);
    h.step();
    h.pushMouseButton(true);
    h.step();
    h.pushMouseButton(false);
    h.step();
}

int centreX(const MenuBarOverlay::Shown& s) {
    return (s.box.left + s.box.right) / 2;
}
int centreY(const MenuBarOverlay::Shown& s) {
    return (s.box.top + s.box.bottom) / 2;
}

// The bar at the top edge, then menu: what it lists.
std::vector<MenuBarOverlay::Shown> openMenu(WindowHarness& h, const std::string& menu) {
    // The pointer first goes below the bar, so the move to y 2 goes up into the top edge wherever
    // the pointer was before. The titles' boxes are read only after that. If no title matches,
    // nothing is clicked, and a caller looking for an item then fails in itemOf.
    MenuBarOverlay* overlay = h.app().getMenuOverlay();
    h.pushMouseAt(5, 40);
    h.step();
    h.pushMouseAt(5, 2);
    h.step();
    for (const MenuBarOverlay::Shown& title : overlay->getTitles()) {
        if (menu == title.title.c_str()) {
            clickAt(h, centreX(title), centreY(title));
            break;
        }
    }
    return overlay->getOpenItems();
}

// ADD_FAILURE marks the test failed without returning, which lets it stand in a function that has
// a result. The caller carries on with a default item.
MenuBarOverlay::Shown itemOf(const std::vector<MenuBarOverlay::Shown>& items,
                             const std::string& title) {
    for (const MenuBarOverlay::Shown& item : items) {
        if (title == item.title.c_str()) {
            return item;
        }
    }
    ADD_FAILURE() << "no item " << title;
    return MenuBarOverlay::Shown();
}

// The item's box is taken from the menu just opened, and the picture is shot before the click,
// while the menu still shows.
void pick(WindowHarness& h, const std::string& menu, const std::string& title,
          const std::string& shot = "") {
    const MenuBarOverlay::Shown item = itemOf(openMenu(h, menu), title);
    if (!shot.empty()) {
        h.screenshot(shot);
    }
    clickAt(h, centreX(item), centreY(item));
}

// Call this only while the game is running, since Escape on a paused game resumes it. A failed
// ASSERT leaves this helper alone, not the test that called it.
void pause(WindowHarness& h) {
    h.tapKey(SDLK_ESCAPE);
    h.step();
    ASSERT_TRUE(h.screen().isPaused());
}

// Fires straight up whenever the cannon is ready until the entry dialog
// shows.
bool loseStraightUp(WindowHarness& h) {
    // The condition does the playing: each time runUntil asks, it looks for the dialog first and
    // otherwise fires if the game can take a shot. The game pointer is fetched afresh on each call
    // and may be null. The result is false if the dialog has not shown by the time limit.
    return h.runUntil(
        [&h] {
            HighScoreEntryDialog* entry = h.screen().getEntryDialog();
            if (entry != nullptr && entry->isShown()) {
                return true;
            }
            Game* game = h.game();
            if (game != nullptr && game->isCannonReady() && !game->isEnded()) {
                game->fire();
            }
            return false;
        },
        120000);
}

// Pixels in the countdown's corner of one colour.
int cornerPixels(const HarnessFrame& frame, bool yellow) {
    // Red must be above 200 and blue below 80 for either colour, and green decides between them:
    // (255, 255, 0) counts as yellow and (255, 0, 0) as red. A blend such as (255, 140, 0) counts
    // as neither, so softened text edges cannot pass for the other colour.
    int n = 0;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 80; ++x) {
            const uint32_t p = frame.at(x, y);
            const bool r = HarnessFrame::red(p) > 200;
            const bool g = HarnessFrame::green(p) > 200;
            const bool b = HarnessFrame::blue(p) < 80;
            n += (yellow ? (r && g && b) : (r && HarnessFrame::green(p) < 80 && b)) ? 1 : 0;
        }
    }
    return n;
}

TEST(PlayInGame, ThePauseMenusButtonsResumeAndQuit) {
    REQUIRE_DISPLAY();
    WindowHarness h{WindowHarnessOptions()};
    ASSERT_TRUE(h.waitReady());
    pause(h);
    const std::string shot = h.screenshot("pause_menu.png");
    EXPECT_FALSE(shot.empty());
    const PauseMenu* menu = h.screen().getPauseMenu();
    // This has to be an ASSERT, because the buttons are indexed below.
    ASSERT_EQ(menu->getButtons().size(), 4u) << "the harness has the preferences dialog";
    // The caption lies clear above the first button, inside the picture.
    {
        PackageImage picture(h.app().getAssetManager(), PackageImage::themeImagePath(kImagePaused));
        ASSERT_TRUE(picture.isLoaded());
        // The picture is centred in the 800 x 600 window, so its corner is (400 - width / 2, 300 -
        // height / 2). A picture 200 high would start at y 200.
        const int top = 300 - picture.height() / 2;
        const HarnessFrame frame = h.grabFrame();
        std::vector<std::string> failures;
        // The last argument is the distance from the picture's top to the first button, which
        // keeps the buttons drawn over the picture out of the comparison. Asking for more than 20
        // spots stops a comparison that read next to nothing from passing.
        EXPECT_GT(comparePicture(play_probes::view(frame), picture, 400 - picture.width() / 2, top,
                                 picture.width(), &failures,
                                 static_cast<int>(menu->getButtons()[0]->getPosition().y) - top),
                  20);
        EXPECT_TRUE(failures.empty()) << failures.size() << " caption spots differ";
        const BWButton* last = menu->getButtons().back().get();
        EXPECT_LT(last->getPosition().y + last->getHeight(), top + picture.height());
    }
    const BWButton* resume = menu->getButtons()[0].get();
    clickAt(h, static_cast<int>(resume->getPosition().x + resume->getWidth() / 2),
            static_cast<int>(resume->getPosition().y + resume->getHeight() / 2));
    EXPECT_FALSE(h.screen().isPaused());
    // Exactly one capture: resuming takes the pointer back without stacking a second hold on it.
    EXPECT_EQ(h.app().getCaptureCount(), 1);

    pause(h);
    h.tapKey(SDLK_x);
    h.step();
    EXPECT_TRUE(h.quitRequested());
}

// The game is aborted while its pointer is already released by the pause. The capture count must
// be 0 at the menu and 1 in the next game; a hold left over or released twice would upset one of
// the two.
TEST(PlayInGame, AbortGameFromTheBarWhilePausedAndTheNextGameHoldsThePointer) {
    REQUIRE_DISPLAY();
    WindowHarness h{WindowHarnessOptions()};
    ASSERT_TRUE(h.waitReady());
    pause(h);
    pick(h, "Game", "Abort Game", "bar_game.png");
    ASSERT_TRUE(h.runUntil([&h] { return h.returnedToMenu(); }, 5000));
    EXPECT_EQ(h.app().getCaptureCount(), 0);
    h.startAnother();
    ASSERT_TRUE(h.runUntil([&h] { return h.inGame() && h.game()->isCannonReady(); }, 10000));
    EXPECT_EQ(h.app().getCaptureCount(), 1);
    EXPECT_TRUE(h.app().isMouseCaptured());
}

TEST(PlayInGame, ALostGameAsksForANameAndOffersItAgain) {
    REQUIRE_DISPLAY();
    WindowHarnessOptions options;
    // The score and shot count of 10 expected below belong to this seed and difficulty, so
    // changing either means working those numbers out again.
    options.params.seed = 1;
    options.params.difficulty = 0;
    WindowHarness h{options};
    ASSERT_TRUE(h.waitReady());
    ASSERT_TRUE(loseStraightUp(h));
    ASSERT_NE(h.game(), nullptr);
    EXPECT_EQ(h.game()->getScore(), 10);
    EXPECT_EQ(h.game()->getShotCount(), 10);
    h.screenshot("hs_dialog.png");
    // Under the dialog the game's commands that would end it stand down.
    {
        const std::vector<MenuBarOverlay::Shown> items = openMenu(h, "Game");
        EXPECT_FALSE(itemOf(items, "Mulligan").enabled);
        EXPECT_FALSE(itemOf(items, "Abort Game").enabled);
        EXPECT_TRUE(itemOf(items, "Last Game").enabled);
        // Escape must go to the open menu and not to the dialog beneath it, since the entry dialog
        // is still needed for the name.
        h.tapKey(SDLK_ESCAPE);
        h.step();
        EXPECT_FALSE(h.app().getMenuOverlay()->isMenuOpen());
    }
    HighScoreEntryDialog* entry = h.screen().getEntryDialog();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getTextBox()->isFocused());
    // The name is set straight into the box; only the Return that accepts it goes through the
    // window as a key.
    entry->getTextBox()->setText("Ada");
    h.tapKey(SDLK_RETURN);
    ASSERT_TRUE(h.runUntil([&h] { return h.returnedToMenu(); }, 5000));
    const HighScoreEntry& top = h.highScores().getList(options.params.getGameTypeKey()).at(0);
    EXPECT_EQ(std::string(top.name.c_str()), "Ada");
    EXPECT_EQ(top.score, 10u);
    EXPECT_FALSE(top.cheesy);
    EXPECT_FALSE(top.won);
    EXPECT_EQ(h.app().getCaptureCount(), 0);

    h.startAnother();
    ASSERT_TRUE(h.runUntil([&h] { return h.inGame() && h.game()->isCannonReady(); }, 10000));
    ASSERT_TRUE(loseStraightUp(h));
    // Fetched again, as the pointer held from the first game need not be good for the second.
    entry = h.screen().getEntryDialog();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->getTextBox()->getText().c_str()), "Ada");
    h.screenshot("hs_prefill.png");
    h.tapKey(SDLK_ESCAPE);
    ASSERT_TRUE(h.runUntil([&h] { return h.returnedToMenu(); }, 5000));
}

// The first shot of the default Child game, straight up: the board it
// leaves once it has landed, played through without a pause.
std::string boardAfterFirstShot() {
    // A failure is returned as text in place of the board, so the caller's comparison fails and
    // prints the reason. The board is drawn to a string before the harness and its game are
    // destroyed.
    WindowHarness h{WindowHarnessOptions()};
    if (!h.waitReady()) {
        return "not ready";
    }
    h.game()->fire();
    if (!h.runUntil([&h] { return h.game()->isShotResolved(); }, 10000)) {
        return "never landed";
    }
    return drawBoard(*h.game()->getBoard());
}

TEST(PlayInGame, F10DuringAShotPausesAndOpensTheBarOverThePausedGame) {
    REQUIRE_DISPLAY();
    // Played to its end before the second harness is made, so the two never exist together. Both
    // use the default options, which makes the two boards comparable.
    const std::string unpaused = boardAfterFirstShot();
    WindowHarness h{WindowHarnessOptions()};
    ASSERT_TRUE(h.waitReady());
    MenuBarOverlay* overlay = h.app().getMenuOverlay();
    h.game()->fire();
    h.step();
    h.step();
    ASSERT_FALSE(h.game()->isShotResolved()) << "the shot is still in flight";

    // Press and release are pushed apart, so the test can tell a bar opened by the press from one
    // the release has closed again.
    h.pushKey(SDLK_F10, true);
    h.step();
    EXPECT_TRUE(h.screen().isPaused());
    EXPECT_FALSE(h.app().isMouseCaptured()) << "the pointer is free for the bar";
    EXPECT_EQ(h.app().getCaptureCount(), 0);
    EXPECT_TRUE(overlay->isMenuOpen());
    h.pushKey(SDLK_F10, false);
    h.step();
    EXPECT_TRUE(overlay->isMenuOpen()) << "the key's release is the bar's";
    h.screenshot("f10_bar.png");
    // Escape closes the bar and leaves the game paused behind its picture.
    h.tapKey(SDLK_ESCAPE);
    h.step();
    EXPECT_FALSE(overlay->isMenuOpen());
    EXPECT_TRUE(h.screen().isPaused());
    EXPECT_FALSE(h.app().isMouseCaptured());

    pick(h, "Timer", "Play for 5 Minutes");
    EXPECT_TRUE(PlayTimeLimit::instance()->isActive());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(h.screen().isPaused()) << "the bar closes over the paused game";
    EXPECT_FALSE(h.app().isMouseCaptured());

    h.tapKey(SDLK_ESCAPE);
    h.step();
    ASSERT_FALSE(h.screen().isPaused());
    EXPECT_EQ(h.app().getCaptureCount(), 1);
    // Read at the moment of resuming, as the starting point for the countdown check further down.
    const uint32_t atResume = PlayTimeLimit::instance()->getRemainingMs();
    // The shot flies on behind the pause picture and lands once.
    ASSERT_TRUE(h.runUntil([&h] { return h.game()->isShotResolved(); }, 10000));
    EXPECT_EQ(h.game()->getShotCount(), 1);
    EXPECT_EQ(drawBoard(*h.game()->getBoard()), unpaused) << "the shot landed once, as unpaused";
    h.runFor(2000);
    // At least 2000 ms have run since the resume, and 100 ms of slack is allowed: from 299000 the
    // rest must be 297100 or less. Adding on the left avoids an unsigned subtraction that could
    // wrap round.
    EXPECT_LE(PlayTimeLimit::instance()->getRemainingMs() + 1900, atResume) << "it counts down";
    EXPECT_GT(cornerPixels(h.grabFrame(), true), 20) << "the countdown shows";
    EXPECT_EQ(h.pauseCount(), 1);
    EXPECT_FALSE(h.pausedByFocusLoss());
}

// Red text pixels below the score title: the hint, and whatever of it runs
// off the window. Each is checked against the window picture where it lies.
TEST(PlayInGame, ThePauseHintLiesInsideTheScoreWindowAtEveryScale) {
    REQUIRE_DISPLAY();
    // The frame drawn round the window picture's edge, in picture pixels.
    constexpr int kFrame = 3;
    WindowHarness h{WindowHarnessOptions()};
    ASSERT_TRUE(h.waitReady());
    PackageImage window(h.app().getAssetManager(), PackageImage::themeImagePath(kImageScoreWindow));
    ASSERT_TRUE(window.isLoaded());
    // Where the panel puts the window: centred on x 75 of the 150-unit panel
    // at the right, under the 24-unit score title.
    const int left = 800 - 150 + 75 - window.width() / 2;
    // Both corners are in units of the 800-wide layout: left is 725 less half the picture's width,
    // and top is 444. The window's scale is divided out of each pixel before they are used.
    const int top = 420 + 24;
    // At 800 the window is 600 high and the scale 1; at 1200 it is 900 high and the scale 1.5.
    for (const int pixelsWide : {800, 1200}) {
        SCOPED_TRACE(pixelsWide);
        h.app().setWindowSize(
            Vector3(static_cast<float>(pixelsWide), static_cast<float>(pixelsWide * 3 / 4), 0.0f));
        h.step();
        const float scale = static_cast<float>(pixelsWide) / 800.0f;
        const HarnessFrame frame = h.grabFrame();
        // Every coordinate below is worked out from the requested width, so a frame of another
        // size would make the scan meaningless.
        ASSERT_EQ(frame.width, pixelsWide);
        play_probes::save(frame, "hint_" + std::to_string(pixelsWide) + ".png");
        int red = 0;
        int outside = 0;
        // The scan runs to the window's right and bottom edges, not just over the picture, so that
        // text spilling out is counted as well. At scale 1.5 it starts at (900, 645).
        for (int y = static_cast<int>(430 * scale); y < frame.height; ++y) {
            for (int x = static_cast<int>(600 * scale); x < frame.width; ++x) {
                const uint32_t p = frame.at(x, y);
                if (HarnessFrame::red(p) < 150 || HarnessFrame::green(p) > 90 ||
                    HarnessFrame::blue(p) > 90) {
                    continue;
                }
                ++red;
                // Back from window pixels to picture pixels: at scale 1.5, y 690 is 460 in the
                // layout, and less the top of 444 that is row 16 of the picture.
                const int u = static_cast<int>(static_cast<float>(x) / scale) - left;
                const int v = static_cast<int>(static_cast<float>(y) / scale) - top;
                // The bounds are tested before alphaAt, so it is asked only about pixels within
                // the picture. A transparent pixel counts as outside even within the frame.
                const bool inside = u >= kFrame && u < window.width() - kFrame && v >= kFrame &&
                                    v < window.height() - kFrame && window.alphaAt(u, v) > 0;
                // Every stray pixel is counted, but only the first five are reported one by one.
                if (!inside && outside++ < 5) {
                    ADD_FAILURE() << "hint pixel at window (" << x << ", " << y
                                  << ") lies outside the score window, at its (" << u << ", " << v
                                  << ")";
                }
            }
        }
        // The number of text pixels grows with the area, so the limit takes the scale squared: 150
        // at scale 1 and 337 at 1.5.
        EXPECT_GT(red, static_cast<int>(150 * scale * scale)) << "the hint shows";
        EXPECT_EQ(outside, 0);
    }
}

// On the narrowest board the silver bar is drawn short; the floor under it
// must still reach the board's bottom edge, with no strip of brick below.
TEST(PlayInGame, TheFloorOfANarrowBoardReachesItsBottomEdge) {
    REQUIRE_DISPLAY();
    WindowHarnessOptions options;
    options.params.difficulty = 5;
    options.params.customRows = 5;
    options.params.customColumns = 3;
    options.params.customStartingRows = 2;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 10;
    WindowHarness h{options};
    ASSERT_TRUE(h.waitReady());
    const HarnessFrame frame = h.grabFrame();
    play_probes::save(frame, "narrow_floor.png");
    int brick = 0;
    int floor = 0;
    // A 5 x 3 board is 512 units high, drawn nearly the window's height: its
    // floor starts 448 units down and the bar alone would end at 476, about
    // 553 pixels; the band below that is the floor's.
    for (int y = 565; y < 595; ++y) {
        // The scan stops at x 650, where the 150-unit panel at the right begins.
        for (int x = 0; x < 650; ++x) {
            const uint32_t p = frame.at(x, y);
            const int r = HarnessFrame::red(p);
            const int g = HarnessFrame::green(p);
            const int b = HarnessFrame::blue(p);
            // Brick needs green below 70 and floor needs it above 120, so no pixel counts as both,
            // and shades in between count as neither.
            brick += r > 110 && g < 70 && b < 60 ? 1 : 0;
            floor += r > 120 && g > 120 && b > 130 && b - r < 60 ? 1 : 0;
        }
    }
    EXPECT_EQ(brick, 0) << "brick shows under the floor";
    // Without this, a band showing neither brick nor floor would pass. The band holds 30 x 650 =
    // 19500 pixels.
    EXPECT_GT(floor, 1000) << "the floor runs on to the bottom";
}

// The game stays paused from here to the end, so this also shows the countdown running, and the
// bar's commands working, over a paused game.
TEST(PlayInGame, TheCountdownInTheCornerAndTheLastGame) {
    REQUIRE_DISPLAY();
    WindowHarness h{WindowHarnessOptions()};
    ASSERT_TRUE(h.waitReady());
    pause(h);
    pick(h, "Timer", "Play for 5 Minutes");
    const std::string text = PlayTimeLimit::instance()->getText().c_str();
    // The clicks that pick the item take steps of their own, so the first second may already have
    // gone.
    EXPECT_TRUE(text == "0:05:00" || text == "0:04:59") << text;
    h.screenshot("timer_5.png");
    EXPECT_GT(cornerPixels(h.grabFrame(), true), 20) << "yellow on black";
    EXPECT_EQ(cornerPixels(h.grabFrame(), false), 0);

    // 241 of the 300 seconds pass, which leaves at most 59000 ms: under the last minute, where the
    // text is red.
    h.runFor(4 * 60000 + 1000);
    EXPECT_LE(PlayTimeLimit::instance()->getRemainingMs(), 59999u);
    h.screenshot("timer_red.png");
    EXPECT_GT(cornerPixels(h.grabFrame(), false), 20) << "red";

    pick(h, "Game", "Last Game");
    h.runFor(1100);
    EXPECT_EQ(std::string(PlayTimeLimit::instance()->getText().c_str()), "Last Game");
    h.screenshot("last_game.png");
    // Taken before the abort. An unchanged count, together with the quit request, shows that after
    // a last game the abort does not lead back to the menu as it does otherwise.
    const int entries = h.menuEntries();
    pick(h, "Game", "Abort Game");
    h.step();
    EXPECT_TRUE(h.quitRequested());
    EXPECT_EQ(h.menuEntries(), entries) << "the program ends instead";
}

} // namespace
