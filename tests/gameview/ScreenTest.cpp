// The game screen without a window: a detached asset manager, stand-in
// pictures, and an application that counts its lists and the mouse capture
// instead of drawing. What the screen does at entry, pause, resume, the
// mulligan request and leave, and the input and HUD rules it relies on.

#include "app/KeyCodes.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "game/GameParams.h"
#include "gameview/BoardView.h"
#include "gameview/GameView.h"
#include "gameview/GameplayControl.h"
#include "gameview/GameplayState.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/PauseMenu.h"
#include "settings/PrefBloopItem.h"
#include "settings/Preferences.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/FontGraphics.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// At difficulty 0 the child aimer key shows the aimer and leaves the score uncheesy. Otherwise the
// always key shows it and makes the game cheesy, so 0/1/1 is clean but 0/0/1 and 2/1/1 are cheesy.
// Magic above 100 is cheesy by itself and shows no aimer: 100 is not enough, 101 is.
TEST(GameScreen, AimerAndCheeseAtEntryAndAtResume) {
    struct Case {
        int32_t difficulty, childAimer, alwaysAimer, magic;
        bool aimerAtEnter, cheesyAtEnter, aimerAtResume, cheesyAtResume;
    };
    // At resume key 3 is tested first, and a hidden aimer stays hidden.
    const Case cases[] = {
        {0, 1, 0, 0, true, false, true, false},     {2, 1, 0, 0, false, false, false, false},
        {0, 0, 0, 0, false, false, false, false},   {2, 1, 1, 0, true, true, true, true},
        {0, 1, 1, 0, true, false, true, false},     {0, 0, 1, 0, true, true, true, true},
        {2, 0, 0, 100, false, false, false, false}, {2, 0, 0, 101, false, true, false, true},
        {0, 1, 0, 500, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The keys are written before open(), because both answers are already checked at entry,
        // before play starts.
        Screen screen(c.difficulty);
        screen.prefs()->setValue(kPrefChildAimer, c.childAimer);
        screen.prefs()->setValue(kPrefAimerAlways, c.alwaysAimer);
        screen.prefs()->setValue(kPrefMagicChance, c.magic);
        screen.open();
        const std::string name = "difficulty " + std::to_string(c.difficulty) + " keys " +
                                 std::to_string(c.childAimer) + std::to_string(c.alwaysAimer) +
                                 " magic " + std::to_string(c.magic);
        EXPECT_EQ(screen.aimerShown(), c.aimerAtEnter) << name;
        EXPECT_EQ(screen.game()->isCheesy(), c.cheesyAtEnter) << name;
        screen.play();
        screen.state->pause();
        // The aimer is hidden for the length of the pause, so resume() has to work out again
        // whether to show it. In every row the pair after resuming equals the pair at entry, so a
        // pause may neither reveal an aimer nor change the cheesy mark.
        EXPECT_FALSE(screen.aimerShown()) << name;
        screen.state->resume();
        EXPECT_EQ(screen.aimerShown(), c.aimerAtResume) << name;
        EXPECT_EQ(screen.game()->isCheesy(), c.cheesyAtResume) << name;
        screen.close();
    }
}

// The counts are taken after the first pause, so they already include what pausing added. A second
// pause that registered its handlers again would leave some behind after one resume. The closing
// pair of resumes checks the same in the other direction.
TEST(GameScreen, ASecondPauseChangesNoList) {
    Screen screen;
    screen.open();
    screen.play();
    screen.state->pause();
    const int inputs = screen.app.m_inputs;
    const int draws = screen.app.m_draws;
    const int updates = screen.app.getUpdateHandlerCount();
    screen.state->pause();
    EXPECT_EQ(screen.app.m_inputs, inputs);
    EXPECT_EQ(screen.app.m_draws, draws);
    EXPECT_EQ(screen.app.getUpdateHandlerCount(), updates);
    EXPECT_TRUE(screen.game()->isPaused());
    EXPECT_FALSE(screen.state->getBoardView()->isLayerVisible(GameplayState::kPiecesSlot));
    screen.state->resume();
    screen.state->resume();
    EXPECT_FALSE(screen.game()->isPaused());
    EXPECT_TRUE(screen.state->getBoardView()->isLayerVisible(GameplayState::kPiecesSlot));
    screen.close();
}

// The capture count is compared for equality, so a second capture or a second release shows up as
// clearly as a missing one. Each flow reaches close() in a different state and must end at exactly
// 0.
TEST(GameScreen, TheMouseCaptureIsHeldOnceAndGivenBackOnce) {
    enum Flow { kPlayLeave, kPauseLeave, kPauseLossLeave, kPauseResumeLeave };
    for (const Flow flow : {kPlayLeave, kPauseLeave, kPauseLossLeave, kPauseResumeLeave}) {
        Screen screen;
        screen.open();
        screen.play();
        EXPECT_EQ(screen.app.m_capture, 1) << flow;
        if (flow != kPlayLeave) {
            screen.state->pause();
            EXPECT_EQ(screen.app.m_capture, 0) << flow;
        }
        if (flow == kPauseLossLeave) {
            // A shot still in flight can end the game behind the picture.
            screen.game()->lose();
        }
        if (flow == kPauseResumeLeave) {
            screen.state->resume();
            EXPECT_EQ(screen.app.m_capture, 1) << flow;
        }
        // Only kPlayLeave and kPauseResumeLeave still hold the capture here and go from 1 to 0.
        // The two flows left paused gave it back at the pause, so leaving must not release it
        // again, even when the game was lost meanwhile.
        screen.close();
        EXPECT_EQ(screen.app.m_capture, 0) << flow;
        // The next game captures again from zero.
        screen.open();
        // There is no play() before this check: the capture is already held when open() returns,
        // during the fade-in.
        EXPECT_EQ(screen.app.m_capture, 1) << flow;
        screen.close();
        EXPECT_EQ(screen.app.m_capture, 0) << flow;
    }
}

TEST(GameScreen, LeavingDuringTheFadeInNeverStartsPlay) {
    Screen screen;
    screen.open();
    // Twelve passes of 16 ms make 192 ms, which leaves the screen while the fade-in is still
    // running.
    for (int i = 0; i < 12; ++i) {
        screen.app.step(16);
    }
    screen.close();
    EXPECT_EQ(screen.game(), nullptr);
    // The fader finds its visit dead and leaves without touching anything.
    for (int i = 0; i < 40; ++i) {
        // Another 640 ms gives the fader time to run its remaining passes. The game is already
        // null, so a fader that still tried to start play would have nothing to start, and a
        // handler count of 0 shows that it also took itself off the list.
        screen.app.step(16);
    }
    EXPECT_EQ(screen.app.getUpdateHandlerCount(), 0);
    EXPECT_EQ(screen.app.m_capture, 0);
}

// All events of a case are queued first and handled in a single step, so the press and the release
// of a key are seen in the same pass. In the first case M is released with modifiers 0 and the
// question must still come, so the request cannot depend on the release's modifiers alone.
TEST(GameScreen, GameKeysReleasedInOneDrainActOnce) {
    struct Key {
        bool down;
        int key;
        int modifiers;
    };
    const int ctrl = KeyCodes::kModLeftCtrl;
    const int lctrl = SDLK_LCTRL;
    const int m = KeyCodes::kLetterM;
    const int p = KeyCodes::kLetterP;
    const struct {
        const char* name;
        std::vector<Key> keys; // as SDL reports them, all in one drain
        int questions;
        bool paused;
    } cases[] = {
        // "xdotool key ctrl+m": Ctrl goes up before M.
        {"Ctrl+M, Ctrl up first",
         {{true, lctrl, 0}, {true, m, ctrl}, {false, lctrl, 0}, {false, m, 0}},
         1,
         false},
        {"Ctrl+M, M up first",
         {{true, lctrl, 0}, {true, m, ctrl}, {false, m, ctrl}, {false, lctrl, 0}},
         1,
         false},
        {"right Ctrl+M",
         {{true, SDLK_RCTRL, 0},
          {true, m, KeyCodes::kModRightCtrl},
          {false, SDLK_RCTRL, 0},
          {false, m, 0}},
         1,
         false},
        {"M alone", {{true, m, 0}, {false, m, 0}}, 0, false},
        {"P", {{true, p, 0}, {false, p, 0}}, 0, true},
        {"Escape", {{true, KeyCodes::kEscape, 0}, {false, KeyCodes::kEscape, 0}}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        screen.open();
        screen.play();
        // A mulligan asks nothing before the first shot or while a shot flies, so one shot is
        // fired and settled first. Without it the Ctrl+M cases would count no question.
        screen.game()->fire();
        ASSERT_TRUE(screen.stepUntil([&] { return screen.game()->isCannonReady(); }, 5000));
        const int inputs = screen.app.m_inputs;
        for (const Key& key : c.keys) {
            if (key.down) {
                screen.app.queueKeyDown(key.key, 0, key.modifiers);
            } else {
                screen.app.queueKeyUp(key.key, 0, key.modifiers);
            }
        }
        screen.app.step(16);
        EXPECT_EQ(screen.game()->isPaused(), c.paused);
        // The paused cases are left out because the pause menu registers input handlers of its
        // own, which would be counted as questions.
        if (!c.paused) {
            // The question box is the one handler added.
            EXPECT_EQ(screen.app.m_inputs - inputs, c.questions);
        }
        if (c.questions > 0) {
            // Key 27, Escape, answers No. The box must take its handler with it, which brings the
            // count back to where it was before the keys.
            screen.dismissBox(27);
            EXPECT_EQ(screen.app.m_inputs, inputs);
        }
        screen.close();
    }
}

// The outcomes are told apart by the input handler count, since a notice or a question adds one
// handler and an ignored request adds none. Each scene has its own screen, so no shot or cheesy
// mark carries over.
TEST(GameScreen, MulliganRequests) {
    // Before the first shot nothing happens, not even the question.
    {
        Screen screen;
        screen.open();
        screen.play();
        const int inputs = screen.app.m_inputs;
        screen.state->requestMulligan();
        EXPECT_EQ(screen.app.m_inputs, inputs);
        screen.close();
    }
    // A multiplayer game only gets the notice.
    {
        // No shot has been fired here either, yet the notice appears. The multiplayer check
        // therefore has to come before the check for a first shot, which would otherwise swallow
        // the request silently.
        Screen screen(2, 1);
        screen.open();
        screen.play();
        const int inputs = screen.app.m_inputs;
        screen.state->requestMulligan();
        EXPECT_EQ(screen.app.m_inputs, inputs + 1);
        screen.dismissBox(13);
        EXPECT_EQ(screen.app.m_inputs, inputs);
        screen.close();
    }
    // A shot in flight, then ready again: the question; a cheesy score is
    // restored without asking.
    {
        Screen screen;
        screen.open();
        screen.play();
        ASSERT_TRUE(screen.game()->isCannonReady());
        screen.game()->fire();
        const int inputs = screen.app.m_inputs;
        screen.state->requestMulligan();
        EXPECT_EQ(screen.app.m_inputs, inputs) << "nothing while the shot flies";
        // The loop is bounded at 300 passes of 16 ms, 4.8 s, so a shot that never settles fails at
        // the assertion below instead of hanging the test.
        for (int i = 0; i < 300 && !screen.game()->isCannonReady(); ++i) {
            screen.app.step(16);
        }
        ASSERT_TRUE(screen.game()->isCannonReady());
        screen.state->requestMulligan();
        EXPECT_EQ(screen.app.m_inputs, inputs + 1) << "the question";
        EXPECT_FALSE(screen.game()->isCheesy());
        // No: the game stays as it was, and not cheesy.
        const int32_t pieces = screen.game()->getBoard()->getPieceCount();
        screen.dismissBox(27);
        EXPECT_EQ(screen.app.m_inputs, inputs);
        EXPECT_FALSE(screen.game()->isCheesy());
        EXPECT_EQ(screen.game()->getBoard()->getPieceCount(), pieces);
        screen.close();
    }
    {
        Screen screen;
        screen.open();
        screen.play();
        screen.game()->fire();
        for (int i = 0; i < 300 && !screen.game()->isCannonReady(); ++i) {
            screen.app.step(16);
        }
        const int32_t shots = screen.game()->getShotCount();
        // Marked by hand after the shot, so the request finds a score that is already cheesy and
        // has nothing left to ask about.
        screen.game()->setCheesy(true);
        const int inputs = screen.app.m_inputs;
        screen.state->requestMulligan();
        EXPECT_EQ(screen.app.m_inputs, inputs);
        // The mulligan restores the board but does not take back the shot count.
        EXPECT_EQ(screen.game()->getShotCount(), shots);
        const BoardSnapshot& snapshot = screen.game()->getSnapshot();
        int32_t stored = 0;
        for (int32_t r = 0; r < snapshot.getRows(); ++r) {
            for (int32_t c = 0; c < snapshot.getColumns(); ++c) {
                // Kind 0 is an empty cell, so the sum is the number of pieces in the snapshot, to
                // be compared with the live board after the restore.
                stored += snapshot.kindAt(r, c) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(screen.game()->getBoard()->getPieceCount(), stored) << "restored at once";
        EXPECT_TRUE(screen.game()->isCheesy());
        screen.close();
    }
}

// The group outlives close(), so a second game has to replace the first one's entries. If it added
// to them, the size would grow with every game played. The lower bound keeps the comparison from
// passing on an empty group.
TEST(GameScreen, TheOwnGroupHoldsOneGamesEntries) {
    Screen screen;
    screen.open();
    screen.close();
    const size_t first = screen.state->getAssetGroup()->size();
    EXPECT_GE(first, 3u);
    screen.open();
    screen.close();
    EXPECT_EQ(screen.state->getAssetGroup()->size(), first);
}

// Here the control is called directly, without the event queue, so each press and release can be
// checked by itself. Keys act on the release, and both calls return false whether or not the key
// meant something.
TEST(GameInput, EventsReachTheRightCall) {
    struct Case {
        const char* name;
        int key;
        int modifiers;
        bool pauses;
        bool asksMulligan;
    };
    // Ctrl is 0x40 (left) or 0x80 (right); Shift (1) is ignored beside it.
    const Case cases[] = {
        {"Esc", 27, 0, true, false},
        {"P", 112, 0, true, false},
        {"M", 109, 0, false, false},
        {"Ctrl+M left", 109, 0x40, false, true},
        {"Ctrl+M right", 109, 0x80, false, true},
        {"Shift+Ctrl+M", 109, 0x41, false, true},
        {"Q", 113, 0x40, false, false},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.open();
        screen.play();
        // A settled shot is needed before Ctrl+M may ask, and it is fired in every case so that
        // all of them start from the same state.
        screen.game()->fire();
        for (int i = 0; i < 300 && !screen.game()->isCannonReady(); ++i) {
            screen.app.step(16);
        }
        GameplayControl* control = screen.state->getControl();
        const int inputs = screen.app.m_inputs;
        EXPECT_FALSE(control->keyDown(&screen.app, c.key, 0, c.modifiers)) << c.name;
        EXPECT_FALSE(screen.state->isPaused()) << c.name << ": never on the press";
        EXPECT_FALSE(control->keyUp(&screen.app, c.key, 0, c.modifiers)) << c.name;
        EXPECT_EQ(screen.state->isPaused(), c.pauses) << c.name;
        // The base count was taken before the press, so this covers the press and the release
        // together. Plain M and Ctrl+Q must add nothing: neither the letter nor the modifier is
        // enough alone.
        const int added = screen.app.m_inputs - inputs;
        // The pause menu adds its panel and hotkeys, the question one dialog.
        EXPECT_EQ(added, c.pauses ? 2 : c.asksMulligan ? 1 : 0) << c.name;
        if (c.asksMulligan) {
            // Yes: the last shot is taken back and the score is cheesy.
            screen.dismissBox(13);
            EXPECT_TRUE(screen.game()->isCheesy()) << c.name;
        }
        screen.close();
    }
}

// Pressing arms the cannon and releasing fires it, for masks 1, 2 and 4. Masks 8 and 16 are the
// wheel and do neither. A new screen for each mask lets the shot count start from 0, so exactly 1
// or 0 is expected.
TEST(GameInput, ButtonsArmAndFireTheWheelNeverAndMotionAims) {
    for (const int mask : {1, 2, 4, 8, 16}) {
        Screen screen;
        screen.open();
        screen.play();
        GameplayControl* control = screen.state->getControl();
        EXPECT_FALSE(control->mouseDown(&screen.app, mask, 0));
        EXPECT_EQ(screen.game()->isArmed(), mask != 8 && mask != 16) << mask;
        EXPECT_FALSE(control->mouseUp(&screen.app, mask, 0));
        EXPECT_EQ(screen.game()->getShotCount(), mask != 8 && mask != 16 ? 1 : 0) << mask;
        screen.close();
    }
    Screen screen;
    screen.open();
    screen.play();
    GameplayControl* control = screen.state->getControl();
    const float start = screen.game()->getAim();
    int redraws = screen.app.m_redrawCount;
    // Only dx turns the cannon. This move has dy = 5 and leaves the aim alone, while the next one
    // reports the same position with dx = 20 and turns it by 20 times kAimFactor.
    EXPECT_TRUE(control->mouseMove(&screen.app, 400, 300, 0, 5));
    EXPECT_EQ(screen.game()->getAim(), start);
    EXPECT_EQ(screen.app.m_redrawCount, redraws + 1) << "dx = 0 still redraws";
    control->mouseMove(&screen.app, 400, 300, 20, 0);
    EXPECT_EQ(screen.game()->getAim(), start + 20.0f * kAimFactor);
    control->focusChanged(&screen.app, true);
    EXPECT_FALSE(screen.state->isPaused());
    control->focusChanged(&screen.app, false);
    EXPECT_TRUE(screen.state->isPaused());
    const int inputs = screen.app.m_inputs;
    control->focusChanged(&screen.app, false);
    EXPECT_EQ(screen.app.m_inputs, inputs) << "a second loss changes nothing";
    screen.close();
}

// The menu is driven directly, without pausing the game, so the counts show its own entries alone.
// Two calls to show() add two draw entries, not four, and the second hide() must not remove
// anything that belongs to the screen.
TEST(PauseMenu, ShowsOnceAndTakesEverything) {
    Screen screen;
    screen.open();
    screen.play();
    PauseMenu* menu = screen.state->getPauseMenu();
    const int draws = screen.app.m_draws;
    menu->show();
    menu->show();
    EXPECT_EQ(screen.app.m_draws, draws + 2);
    menu->hide();
    menu->hide();
    EXPECT_EQ(screen.app.m_draws, draws);
    screen.close();
}

namespace {

// A small custom board with pictures of known sizes, so the HUD tests can work out widths and find
// each picture among the recorded draws. The pictures are set before open(), and the destructor
// closes the screen, so a test that returns early at a failed assertion still leaves the game.
struct Hud {
    explicit Hud(int32_t columns = 8) {
        screen.params.difficulty = 5;
        screen.params.customColumns = columns;
        screen.params.customRows = 10;
        screen.params.customStartingRows = 2;
        PictureTheme* theme = screen.app.m_theme;
        for (const int slot : {75, 79, 80, 81, 83, 85, 88, 93}) {
            theme->setImage(slot, 100, 60);
        }
        title = theme->setImage(kImageDangerTitle, 80, 20);
        bar = theme->setImage(kImageDangerMeterBar, 20, 200);
        icon = theme->setImage(kImageCannonIcon, 100, 100);
        cheese = theme->setImage(kImageCheeseIcon, 14, 14);
        globe = theme->getImage(kImageGlobe);
        screen.open();
    }
    ~Hud() { screen.close(); }
    std::vector<DrawCall> draw() {
        // Earlier draws are dropped first, so the lists and counts a test reads belong to this one
        // frame.
        graphics.forget();
        screen.state->getGameView()->draw(&screen.app, &graphics);
        return graphics.draws();
    }
    Screen screen;
    ArgGraphics graphics;
    Image* title;
    Image* bar;
    Image* icon;
    Image* cheese;
    Image* globe;
};

} // namespace

// The pulse needs both the flash setting and a meter at its full limit: 0.9 of the limit stays
// steady, and so does a full meter with the setting off. It is read from the green channel, which
// drops below 0.9 while pulsing.
TEST(GameHud, DangerBarAndItsPulse) {
    struct Case {
        int32_t flash;
        float danger; // fraction of the limit
        bool pulses;
    };
    for (const Case& c : {Case{1, 1.0f, true}, Case{1, 0.9f, false}, Case{0, 1.0f, false},
                          Case{1, 0.5f, false}, Case{1, 0.0f, false}}) {
        Hud hud;
        hud.screen.prefs()->setValue(kPrefDangerFlash, c.flash);
        Game* game = hud.screen.game();
        game->setDanger(static_cast<float>(game->getDangerLimit()) * c.danger);
        // A quarter into the second: the pulse is well away from white.
        hud.screen.app.setTicks(250);
        hud.draw();
        const std::vector<DrawCall> titles = hud.graphics.drawsOf(hud.title);
        const std::vector<DrawCall> bars = hud.graphics.drawsOf(hud.bar);
        ASSERT_EQ(titles.size(), 1u);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(titles[0].colour.g < 0.9f, c.pulses) << c.flash << " " << c.danger;
        // The bar's source runs from 0 to the filled fraction, so half the limit shows the picture
        // from 0 to 0.5. The expected value is divided from the game's own danger, not taken from
        // c.danger, because multiplying by the limit and dividing again may not give exactly the
        // same float.
        EXPECT_EQ(bars[0].colour.g, titles[0].colour.g) << "the bar shares the title's colour";
        EXPECT_EQ(bars[0].source.y2,
                  game->getDanger() / static_cast<float>(game->getDangerLimit()));
        EXPECT_EQ(bars[0].source.y1, 0.0f);
    }
}

// Seven digits take 70 units and leave the icon its room, eight take 80 and do not. The cheese
// stands in the same row and uses up space too, so with it seven digits already hide the icon and
// six still fit.
TEST(GameHud, AWideScoreHidesTheCannonIconSoonerWithTheCheese) {
    struct Case {
        int32_t score;
        bool cheesy;
        bool icon;
    };
    // Ten units a digit; the icon needs 0.3 x 100 = 30 units left of the row.
    for (const Case& c :
         {Case{0, false, true}, Case{1234567, false, true}, Case{12345678, false, false},
          Case{1234567, true, false}, Case{123456, true, true}}) {
        Hud hud;
        hud.screen.game()->setScore(c.score);
        hud.screen.game()->setCheesy(c.cheesy);
        hud.draw();
        EXPECT_EQ(hud.graphics.drawsOf(hud.icon).empty(), !c.icon) << c.score << " " << c.cheesy;
        EXPECT_EQ(hud.graphics.drawsOf(hud.cheese).empty(), !c.cheesy) << c.score;
    }
}

TEST(GameHud, TheGlobeShowsOnlyOnBoardsOfFiveColumns) {
    for (const int32_t columns : {5, 6}) {
        Hud hud(columns);
        // Makes sure the board really took the custom width, since otherwise the globe check would
        // be testing some other board.
        ASSERT_EQ(hud.screen.game()->getBoard()->getColumns(), columns);
        hud.draw();
        EXPECT_EQ(hud.graphics.drawsOf(hud.globe).size(), columns == 5 ? 1u : 0u) << columns;
    }
}

TEST(GameScreen, AnImportedPieceSetThatDoesNotDecodeFallsBackToTheBuiltInOne) {
    Screen screen;
    const std::string broken = screen.app.getDataFolder() + "broken.png";
    FILE* file = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a picture", file);
    std::fclose(file);
    // The first path exists but holds no picture, the second is never created. Both must end in
    // the same fallback. One screen serves both rounds, so the second also shows that an imported
    // set can be chosen again after a fallback.
    for (const std::string& path : {broken, screen.app.getDataFolder() + "gone.png"}) {
        PrefBloopItem* item = screen.prefs()->addBloopSet(String(path.c_str()), false);
        screen.prefs()->setSelectedBloopSet(item);
        screen.open();
        bool hasDefault = false;
        for (const AssetEntry& entry : *screen.state->getAssetGroup()) {
            // The failed path may not stay in the group beside the default one, so every entry is
            // checked, not just the presence of the default.
            EXPECT_NE(std::string(entry.m_path.c_str()), path);
            hasDefault = hasDefault || std::string(entry.m_path.c_str()) ==
                                           "Themes/default/Images/bloops_default.png";
        }
        EXPECT_TRUE(hasDefault) << path;
        ASSERT_NE(screen.prefs()->getSelectedBloopSet(), nullptr);
        // The fallback is also written to the preferences: the selected set itself is the built-in
        // one afterwards, not the import that failed.
        EXPECT_TRUE(screen.prefs()->getSelectedBloopSet()->isBuiltInImage()) << path;
        screen.close();
    }
}

namespace {

// Adds five pictures, so three can drop out and the rotation still has some left.
void addRotation(Preferences* prefs) {
    for (const char* path : {"Backgrounds/a.jpg", "Backgrounds/b.jpg", "Backgrounds/c.jpg",
                             "Backgrounds/d.jpg", "Backgrounds/e.jpg"}) {
        prefs->addBackground(String(path), true, false);
    }
    // The rotation is rebuilt when settings are taken over.
    prefs->commitEdits();
}

} // namespace

TEST(GameScreen, AFirstBackgroundThatFailsIsReplacedAtMostThreeTimes) {
    // Delivered: the picture fills slot 0 and the rotation stays whole.
    {
        Screen screen;
        addRotation(screen.prefs());
        const size_t before = screen.prefs()->getRotation().size();
        ASSERT_GE(before, 4u);
        // open() is split in two here, because the picture has to arrive between preparing and
        // entering. It is delivered and its group finished before enterOnly(), which then finds a
        // loaded background and has no reason to replace it.
        screen.prepareOnly();
        AssetGroup* background = screen.state->getBackgroundGroup();
        const RefPtr<FakeImage> picture = RefPtr<FakeImage>::adopt(new FakeImage(64, 64));
        screen.app.m_manager.deliverAsset(background, picture.get());
        screen.app.m_manager.finishGroup(background);
        screen.enterOnly();
        EXPECT_EQ(screen.prefs()->getRotation().size(), before);
        // The cast is unchecked and relies on the background slot holding an ImageBackgroundLayer.
        // A different layer type in that slot would need a change here too.
        auto* slot0 = static_cast<ImageBackgroundLayer*>(
            screen.state->getBoardView()->getLayer(GameplayState::kBackgroundSlot));
        EXPECT_EQ(slot0->getImage(), picture.get());
        screen.close();
    }
    // Every picture fails (the detached manager delivers nothing): three
    // leave the rotation, then the level starts without one.
    Screen screen;
    addRotation(screen.prefs());
    const size_t before = screen.prefs()->getRotation().size();
    screen.open();
    // Exactly three are gone although more were available, so it is the limit on attempts that
    // ends the search and not an empty rotation.
    EXPECT_EQ(screen.prefs()->getRotation().size(), before - 3);
    auto* slot0 = static_cast<ImageBackgroundLayer*>(
        screen.state->getBoardView()->getLayer(GameplayState::kBackgroundSlot));
    EXPECT_EQ(slot0->getImage(), nullptr);
    screen.play();
    EXPECT_TRUE(screen.game()->isCannonReady()) << "play starts all the same";
    screen.close();
}
