// Input dispatch: list order and stopping, the hot keys, characters, button
// masks, mouse mapping over the letterbox, capture and the warp point.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/InputNullifier.h"
#include "graphics/GLGraphics.h"
#include "shell/MenuBarOverlay.h"
#include "tests/support/AppHarness.h"
#include "tests/support/RecordingRenderDriver.h"

namespace {

// Handlers are walked from the last added to the first. The newest passes the key-down on, the
// middle one takes it and the oldest hears nothing. The line "down 97 97 0" is key, character and
// modifiers, with 'a' being 97 both as key and as character.
TEST(ApplicationInput, NewestHandlerFirstStoppingAtTheConsumer) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> oldest = make<LoggingInput>(log, "oldest");
    RefPtr<LoggingInput> middle = make<LoggingInput>(log, "middle");
    RefPtr<LoggingInput> newest = make<LoggingInput>(log, "newest");
    middle->consumeKeyDown = true;
    newest->consumeKeyUp = true;
    h.app->addInputHandler(oldest.get());
    h.app->addInputHandler(middle.get());
    h.app->addInputHandler(newest.get());

    h.events.push(ScriptedEventSource::keyDown(SDLK_a, 0, 'a'));
    h.events.push(ScriptedEventSource::keyUp(SDLK_a));
    h.iterate();

    // The key-up is dispatched on its own and stops at a different handler.
    EXPECT_EQ(log, (Log{"newest down 97 97 0", "middle down 97 97 0", "newest up 97"}));
}

// The plain handler is added last and so stands in front. Both events reach the one behind it only
// because the base class's methods report an event as not taken; a default of true would leave the
// log empty.
TEST(ApplicationInput, AnInputHandlerThatOverridesNothingPassesEverythingOn) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
    RefPtr<InputHandler> plain = RefPtr<InputHandler>::adopt(new InputHandler());
    h.app->addInputHandler(behind.get());
    h.app->addInputHandler(plain.get());

    h.events.push(ScriptedEventSource::keyDown(SDLK_b));
    h.events.push(ScriptedEventSource::button(true, 1));
    h.iterate();

    EXPECT_EQ(log, (Log{"behind down 98 0 0", "behind press 1 0"}));
}

// One key press with what must follow from it: whether it ends the loop, which platform call it
// makes, and whether the handlers get to see the press.
struct HotKeyCase {
    const char* name;
    int key;
    int modifiers;
    bool quits;
    const char* platformCall; // "" for none
    bool reachesHandlers;
};

// Either Ctrl or Meta turns Q into a quit, while Alt alone does not. Alt matters together with
// Ctrl: Ctrl+H calls "hide" and Ctrl+Alt+H calls "hideOthers". Each case builds a new harness,
// because a quit ends the loop for good and the platform's call counts must start from zero.
TEST(ApplicationInput, HotKeysComeBeforeEveryHandler) {
    const HotKeyCase cases[] = {
        {"Ctrl+Q", SDLK_q, KMOD_LCTRL, true, "", false},
        {"Ctrl+W", SDLK_w, KMOD_RCTRL, true, "", false},
        {"Meta+Q", SDLK_q, KMOD_LMETA, true, "", false},
        {"Ctrl+H", SDLK_h, KMOD_LCTRL, false, "hide", false},
        {"Ctrl+Alt+H", SDLK_h, KMOD_LCTRL | KMOD_LALT, false, "hideOthers", false},
        // Super has no modifier bit on X11: the key arrives bare.
        {"Super+Q", SDLK_q, 0, false, "", true},
        {"q", SDLK_q, 0, false, "", true},
        {"Alt+Q", SDLK_q, KMOD_LALT, false, "", true},
        {"Ctrl+M", SDLK_m, KMOD_LCTRL, false, "", true},
    };
    for (const HotKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        Log log;
        RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
        // A modal screen in front swallows everything, but not the hot keys.
        RefPtr<InputNullifier> modal = RefPtr<InputNullifier>::adopt(new InputNullifier());
        // Added last, so it stands before the modal one and is the first to be offered a key. If
        // it has no press in its log, the hot key was taken before the handler list was walked at
        // all.
        RefPtr<LoggingInput> front = make<LoggingInput>(log, "front");
        h.app->addInputHandler(behind.get());
        h.app->addInputHandler(modal.get());
        h.app->addInputHandler(front.get());
        h.events.push(ScriptedEventSource::keyDown(c.key, c.modifiers));
        h.events.push(ScriptedEventSource::keyUp(c.key, c.modifiers));
        // Splits the script in two: the key events belong to the first iteration, the quit to the
        // second. Without the split both would be read together and the check on leftover events
        // could not tell which of them ended the loop.
        h.events.endDrain();
        h.events.push(ScriptedEventSource::quit());
        // run() ends at the scripted quit in the second iteration unless the
        // key ended it in the first.
        h.app->run();
        // A quit still waiting in the script means that the loop stopped before the second
        // iteration, so the key itself ended it.
        EXPECT_EQ(!h.events.empty(), c.quits);

        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The key, character and modifiers that follow do not matter here.
        const bool sawDown = !log.empty() && log[0].rfind("front down", 0) == 0;
        EXPECT_EQ(sawDown, c.reachesHandlers);
        // The key-up is never a hot key.
        EXPECT_NE(std::find(log.begin(), log.end(), "front up " + std::to_string(c.key)),
                  log.end());
        if (c.platformCall[0] != '\0') {
            EXPECT_EQ(h.platform.count(c.platformCall), 1);
        } else {
            EXPECT_EQ(h.platform.count("hide") + h.platform.count("hideOthers"), 0);
        }
    }
}

// With no quit in the script, run() has to come back because of Ctrl+Q alone. The empty queue
// shows that the key was read, and isRunning() that the loop is really marked as ended.
TEST(ApplicationInput, HotKeyQuitEndsTheLoopWithoutTheScriptedQuit) {
    AppHarness h;
    h.events.push(ScriptedEventSource::keyDown(SDLK_q, KMOD_LCTRL));
    h.app->run();
    EXPECT_FALSE(h.app->isRunning());
    EXPECT_TRUE(h.events.empty());
}

// One key event as SDL 1.2 makes it: a press carries the modifiers held
// before it, a release those left after it.
struct KeyStep {
    bool down;
    int key;
    int modifiers;
};

// Logs each release with the modifiers it arrived with.
class ReleaseLog : public InputHandler {
public:
    // Holds a reference to the caller's log, so that log must exist for as long as key-ups can be
    // dispatched to this handler.
    explicit ReleaseLog(Log& log) : m_log(log) {}
    // Overrides the release alone, so presses leave no line and the expected logs list releases
    // only. Returning false lets the event go on to handlers behind it.
    bool keyUp(Application*, int key, char, int modifiers) override {
        m_log.push_back("up " + std::to_string(key) + " " + std::to_string(modifiers));
        return false;
    }

private:
    Log& m_log;
};

// A release is delivered with the modifiers its key was pressed with, not those it arrives with.
// In the first case M goes down under Ctrl (64) and comes up with 0, yet the handler hears "up 109
// 64". With both Ctrl and Alt the sum is 64 + 256 = 320, as for H in the Ctrl+Alt+H case. A
// release with no recorded press keeps its own modifiers.
TEST(ApplicationInput, ChordsReleasedInOneDrainActOnceWithTheirPressModifiers) {
    const int ctrl = KMOD_LCTRL;
    const int alt = KMOD_LALT;
    const struct {
        const char* name;
        // Press and release wait in the queue together, so the state of the keyboard when the loop
        // reads them is already that after the last step. The dispatch therefore has to work from
        // what each event carries.
        std::vector<KeyStep> steps; // all in one drain
        bool quits;
        int hides;
        int hidesOthers;
        bool menuOpen;
        Log releases; // what handlers saw released, with modifiers
    } cases[] = {
        // "xdotool key ctrl+m" lets go of Ctrl before M: M's own release
        // says no Ctrl, its press did.
        {"Ctrl+M, Ctrl up first",
         {{true, SDLK_LCTRL, 0}, {true, SDLK_m, ctrl}, {false, SDLK_LCTRL, 0}, {false, SDLK_m, 0}},
         false,
         0,
         0,
         false,
         {"up 306 0", "up 109 64"}},
        {"Ctrl+M, M up first",
         {{true, SDLK_LCTRL, 0},
          {true, SDLK_m, ctrl},
          {false, SDLK_m, ctrl},
          {false, SDLK_LCTRL, 0}},
         false,
         0,
         0,
         false,
         {"up 109 64", "up 306 0"}},
        {"M, then Ctrl while M is down",
         {{true, SDLK_m, 0}, {true, SDLK_LCTRL, 0}, {false, SDLK_m, ctrl}, {false, SDLK_LCTRL, 0}},
         false,
         0,
         0,
         false,
         {"up 109 0", "up 306 0"}},
        {"Ctrl+M twice, Ctrl held",
         {{true, SDLK_LCTRL, 0},
          {true, SDLK_m, ctrl},
          {false, SDLK_m, ctrl},
          {true, SDLK_m, ctrl},
          {false, SDLK_LCTRL, 0},
          {false, SDLK_m, 0}},
         false,
         0,
         0,
         false,
         {"up 109 64", "up 306 0", "up 109 64"}},
        {"Ctrl+Q, Ctrl up first",
         {{true, SDLK_LCTRL, 0}, {true, SDLK_q, ctrl}, {false, SDLK_LCTRL, 0}, {false, SDLK_q, 0}},
         true,
         0,
         0,
         false,
         {"up 306 0", "up 113 64"}},
        {"Ctrl+H, Ctrl up first",
         {{true, SDLK_LCTRL, 0}, {true, SDLK_h, ctrl}, {false, SDLK_LCTRL, 0}, {false, SDLK_h, 0}},
         false,
         1,
         0,
         false,
         {"up 306 0", "up 104 64"}},
        {"Ctrl+Alt+H, both up first",
         {{true, SDLK_LCTRL, 0},
          {true, SDLK_LALT, ctrl},
          {true, SDLK_h, ctrl | alt},
          {false, SDLK_LCTRL, alt},
          {false, SDLK_LALT, 0},
          {false, SDLK_h, 0}},
         false,
         0,
         1,
         false,
         {"up 306 0", "up 308 64", "up 104 320"}},
        // The bar takes F10's release as well as its press.
        {"F10", {{true, SDLK_F10, 0}, {false, SDLK_F10, 0}}, false, 0, 0, true, {}},
        // A release whose press came before the window had the keyboard.
        {"a lone release", {{false, SDLK_m, ctrl}}, false, 0, 0, false, {"up 109 64"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        Log log;
        RefPtr<ReleaseLog> handler = make<ReleaseLog>(log);
        h.app->addInputHandler(handler.get());
        // Both kinds of event are pushed with the modifiers of the step, so a release that comes
        // out with different ones was changed by the application, not by the script.
        for (const KeyStep& step : c.steps) {
            h.events.push(step.down ? ScriptedEventSource::keyDown(step.key, step.modifiers)
                                    : ScriptedEventSource::keyUp(step.key, step.modifiers));
        }
        h.events.endDrain();
        h.events.push(ScriptedEventSource::quit());
        h.app->run();
        // As with the single hot keys, a leftover quit means that the chord ended the loop. The
        // exact counts below also catch a chord that acts a second time on its release.
        EXPECT_EQ(!h.events.empty(), c.quits);
        EXPECT_EQ(h.platform.count("hide"), c.hides);
        EXPECT_EQ(h.platform.count("hideOthers"), c.hidesOthers);
        // Only the F10 case expects an open menu. Its log is empty as well, so neither of its
        // events got past the bar to the handler.
        EXPECT_EQ(h.app->getMenuOverlay()->isMenuOpen(), c.menuOpen);
        EXPECT_EQ(log, c.releases);
    }
}

// Codes up to 127 arrive unchanged and larger ones as 0, though the key itself is still delivered.
// The code must be checked before it is narrowed to a char: 0x151 cut to its low byte is 0x51,
// which would arrive as a 'Q'.
TEST(ApplicationInput, OnlyAsciiCharactersArriveAsCharacters) {
    const struct {
        uint16_t unicode;
        int expected;
    } cases[] = {{0, 0}, {'a', 97}, {'Q', 81}, {0x7F, 127}, {0xE9, 0}, {0x151, 0}, {0x20AC, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode);
        AppHarness h;
        Log log;
        RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
        h.app->addInputHandler(handler.get());
        h.events.push(ScriptedEventSource::keyDown(SDLK_x, 0, c.unicode));
        h.iterate();
        // Stops this test before log[0] is read if the key produced no line.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "h down 120 " + std::to_string(c.expected) + " 0");
    }
}

// The masks do not follow the button numbers in order: 1 gives 1, 2 (middle) gives 4, 3 (right)
// gives 2, 4 gives 8 and 5 gives 16. SDL's button events carry no modifiers, so the 1 at the end
// of each press line is the left Shift set through setModState().
TEST(ApplicationInput, ButtonsBecomeOneBitMasksWithTheModifiersOfTheMoment) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
    h.app->addInputHandler(handler.get());
    h.events.setModState(KMOD_LSHIFT);
    // Runs one past the last button that has a mask. Button 6 is still dispatched, with a mask of
    // 0, so a handler must be ready for a press that names no button.
    for (int button = 1; button <= 6; ++button) {
        h.events.push(ScriptedEventSource::button(true, button));
    }
    h.events.push(ScriptedEventSource::button(false, 3));
    h.iterate();
    EXPECT_EQ(log, (Log{"h press 1 1", "h press 4 1", "h press 2 1", "h press 8 1", "h press 16 1",
                        "h press 0 1", "h release 2"}));
}

// Focus changes skip the usual stopping rule: the handler behind the modal one hears both. While
// the mouse is captured, losing focus shows the cursor, and getting it back warps the pointer
// before hiding the cursor again. Without a capture the loss has no effect on handlers or
// platform.
TEST(ApplicationInput, FocusChangesReachEveryHandlerOnlyWhileCaptured) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
    RefPtr<InputNullifier> modal = RefPtr<InputNullifier>::adopt(new InputNullifier());
    h.app->addInputHandler(behind.get());
    h.app->addInputHandler(modal.get());

    h.events.push(ScriptedEventSource::focus(false));
    h.iterate();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.platform.calls().empty());

    h.app->captureMouse(true);
    // Drops the warp and the hidden cursor that captureMouse() itself caused, so that the list
    // compared below holds only what the focus events did.
    h.platform.clearCalls();
    h.events.push(ScriptedEventSource::focus(false));
    // Mouse focus alone (no input-focus bit) is not a focus change.
    h.events.push(ScriptedEventSource::focus(true, SDL_APPMOUSEFOCUS));
    h.events.push(ScriptedEventSource::focus(true));
    // This key leaves no line, which shows that the modal handler still blocks ordinary input
    // while the focus events get past it.
    h.events.push(ScriptedEventSource::keyDown(SDLK_a));
    h.iterate();
    EXPECT_EQ(log, (Log{"behind focus out", "behind focus in"}));
    EXPECT_EQ(h.platform.calls(),
              (std::vector<std::string>{"showCursor", "warp 400 277", "hideCursor"}));
}

// The walk has to keep its own references to the handlers it visits. Here the first one removes
// both from the list in the middle of the walk, and the second must still be offered the key; both
// are destroyed once the event is done with.
TEST(ApplicationInput, HandlersRemovedDuringTheWalkAreStillOfferedTheEvent) {
    AppHarness h;
    Log log;
    bool firstGone = false;
    bool secondGone = false;
    // A new handler starts with one reference that belongs to its creator. Plain pointers are used
    // so that the test can give that reference up below, where a RefPtr would keep the handler
    // alive to the end of the test.
    LoggingInput* first = new LoggingInput(log, "first");
    LoggingInput* second = new LoggingInput(log, "second");
    first->destroyed = &firstGone;
    second->destroyed = &secondGone;
    h.app->addInputHandler(second);
    h.app->addInputHandler(first);
    // The lists hold the only references from here on.
    second->release();
    first->release();
    // Checks from inside the callback that neither handler is gone yet. Destroying the first one
    // here would also destroy the function that is running.
    first->onKeyDown = [&](Application* app) {
        app->removeInputHandler(first);
        app->removeInputHandler(second);
        EXPECT_FALSE(firstGone);
        EXPECT_FALSE(secondGone);
    };

    h.events.push(ScriptedEventSource::keyDown(SDLK_a));
    h.iterate();

    EXPECT_EQ(log, (Log{"first down 97 0 0", "second down 97 0 0"}));
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
}

// The application remembers which handler took a press. If that handler has left the list by the
// time of the release, the release is dropped, so "behind" does not get half a click that it never
// saw begin. If nobody took the press, the release is walked through the list as usual.
TEST(ApplicationInput, AReleaseGoesNowhereWhenTheHandlerThatTookItsPressHasGone) {
    enum Front { kClosesOnPress, kStays, kStaysAndStartsADrag, kTakesNothing };
    const struct {
        const char* name;
        Front front;
        Log released;
    } cases[] = {
        // A box that closed on the press (a chooser's Open) owns the release.
        {"closes on the press", kClosesOnPress, Log{}},
        {"stays", kStays, Log{"front release 1"}},
        // What the press started in front of it (a drag) still hears it.
        {"starts a drag", kStaysAndStartsADrag, Log{"drag release 1", "front release 1"}},
        {"takes nothing", kTakesNothing, Log{"front release 1", "behind release 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        Log log;
        const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
        const RefPtr<LoggingInput> front = make<LoggingInput>(log, "front");
        const RefPtr<LoggingInput> drag = make<LoggingInput>(log, "drag");
        // In the kTakesNothing case the press passes through to "behind", and so both handlers
        // hear the release. In the other cases "front" takes it.
        front->consumeMouse = c.front != kTakesNothing;
        front->onPress = [&](Application* app) {
            if (c.front == kClosesOnPress) {
                app->removeInputHandler(front.get());
            } else if (c.front == kStaysAndStartsADrag) {
                // The drag becomes the newest handler and hears the release first. It does not
                // consume it, so "front" is offered the release after it.
                app->addInputHandler(drag.get());
            }
        };
        h.app->addInputHandler(behind.get());
        h.app->addInputHandler(front.get());
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        h.iterate();
        log.clear();
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
        h.iterate();
        EXPECT_EQ(log, c.released);

        // The next click is whole again, whoever is left to take it.
        log.clear();
        front->onPress = nullptr;
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_RIGHT));
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_RIGHT));
        h.iterate();
        // Where "front" removed itself, the right click falls to "behind"; otherwise "front" is
        // still there and is offered it first. The release carries mask 2 for the right button.
        // Only that line is counted, as the press is in the log too.
        const bool frontLeft = c.front == kClosesOnPress;
        EXPECT_EQ(
            std::count(log.begin(), log.end(), frontLeft ? "behind release 2" : "front release 2"),
            1);
    }
}

// A change of the handler list leaves the new front handler without a pointer position. The next
// press is therefore preceded by a move to the last known place, with both distances 0, and this
// happens once for each change. Later presses go out without it until the list changes again.
TEST(ApplicationInput, APressLandsWhereThePointerStandsOnceTheListChanged) {
    AppHarness h;
    Log log;
    const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "behind");
    const RefPtr<LoggingInput> box = make<LoggingInput>(log, "box");
    box->consumeMouse = true;
    h.app->addInputHandler(behind.get());
    h.events.push(ScriptedEventSource::motion(120, 90));
    h.iterate();

    // A box shown under a still pointer learns where it is before the press.
    h.app->addInputHandler(box.get());
    log.clear();
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.iterate();
    EXPECT_EQ(log, (Log{"box move 120 90 0 0", "box press 1 0", "box release 1", "box press 1 0"}))
        << "told once, not before every press";

    // Closing on that press uncovers the page behind, which is told too.
    box->onPress = [&](Application* app) { app->removeInputHandler(box.get()); };
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    h.iterate();
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.iterate();
    log.clear();
    // This release belongs to the press on which the box closed, so it is dropped and has no line
    // in the log. The press after it is the first one since the removal, hence the move to 120, 90
    // sent ahead of it.
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.iterate();
    EXPECT_EQ(log, (Log{"behind move 120 90 0 0", "behind press 1 0"}));

    // A held pointer is the game's: it aims by motion, not by place.
    h.app->captureMouse(true);
    h.app->addInputHandler(box.get());
    box->onPress = nullptr;
    log.clear();
    // The button is still down from the press that "behind" heard, so the release has to come
    // first. The list has changed here too, but under capture no move precedes the press.
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.iterate();
    EXPECT_EQ(log, (Log{"box release 1", "box press 1 0"}));
    h.app->captureMouse(false);
}

// The real renderer over a recording driver, so the letterbox is the game's.
struct MappedHarness {
    // The lambda keeps this object's address, so the harness must stay where it was built. Member
    // order counts as well: driver and renderer come before h, so they are initialised before h's
    // constructor can call the lambda, and a pointer it stores is not reset to null afterwards. On
    // the way out h goes first, while the driver still exists.
    explicit MappedHarness(bool fullScreen)
        : h(fullScreen, [this](VideoHost* host, const String& dir, int w, int lh, bool full) {
              renderer = new GLGraphics(dir, w, lh, full, &driver, host);
              return renderer;
          }) {}

    RecordingRenderDriver driver;
    GLGraphics* renderer = nullptr;
    AppHarness h;
};

// The 800 x 600 picture is scaled by the smaller of the two ratios and centred. At 1440 x 900 the
// scale is 1.5 and the picture 1200 wide, leaving 120 at each side: window x 0 becomes (0 - 120) /
// 1.5 = -80, and 1439 becomes 879. Positions over the bars are passed on outside the logical
// range, not clamped. The warp point follows the scale but not the bars: at 800 x 700 it stays at
// 277.
TEST(ApplicationInput, MouseMappingAndWarpPointFollowTheLetterbox) {
    struct Probe {
        int windowX;
        int windowY;
        int logicalX;
        int logicalY;
    };
    const struct {
        const char* name;
        int width; // -1: full screen on the 1440 x 900 screen
        int height;
        std::vector<Probe> probes;
        int warpX;
        int warpY;
    } cases[] = {
        {"800x600", 800, 600, {{0, 0, 0, 0}, {799, 599, 799, 599}}, 400, 277},
        {"1040x780", 1040, 780, {{1, 779, 0, 599}, {520, 0, 400, 0}, {1039, 0, 799, 0}}, 520, 361},
        {"1280x960", 1280, 960, {{640, 480, 400, 300}}, 640, 444},
        {"full", -1, -1, {{0, 0, -80, 0}, {120, 0, 0, 0}, {1439, 899, 879, 599}}, 600, 416},
        {"800x700", 800, 700, {{0, 0, 0, -50}, {0, 50, 0, 0}}, 400, 277},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MappedHarness m(c.width == -1);
        m.driver.setDesktopSize(1440, 900);
        if (c.width != -1) {
            m.h.app->setWindowSize(
                Vector3(static_cast<float>(c.width), static_cast<float>(c.height), 0.0f));
        }
        Log log;
        RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
        m.h.app->addInputHandler(handler.get());
        Log expected;
        for (const Probe& p : c.probes) {
            // The distances 3 and -2 are expected back unchanged at every size; only the position
            // goes through the mapping.
            m.h.events.push(ScriptedEventSource::motion(p.windowX, p.windowY, 3, -2));
            expected.push_back("h move " + std::to_string(p.logicalX) + " " +
                               std::to_string(p.logicalY) + " 3 -2");
        }
        m.h.iterate();
        EXPECT_EQ(log, expected);

        int x = 0;
        int y = 0;
        m.h.app->getWarpPoint(x, y);
        EXPECT_EQ(x, c.warpX);
        EXPECT_EQ(y, c.warpY);
    }
}

// Captures are counted. The first one warps and hides the cursor, the second changes nothing on
// the platform, and the pointer is freed by the second release, not the first. Each
// captureMouse(true) therefore needs its own captureMouse(false).
TEST(ApplicationInput, CaptureNestsHidesOnceAndHoldsThePointerAtTheWarpPoint) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
    h.app->addInputHandler(handler.get());

    h.app->captureMouse(true);
    h.app->captureMouse(true);
    // The warp comes before the grab, so the server never pulls a pointer
    // that is outside the window to its edge.
    EXPECT_EQ(h.platform.calls(), (std::vector<std::string>{"warp 400 277", "hideCursor"}));
    h.platform.clearCalls();

    // The echo of a warp is dropped; any other motion is passed on and
    // followed by a warp back.
    h.events.push(ScriptedEventSource::motion(400, 277, 5, 5));
    // This one is off the warp point by 10 and -7, the same as its distances, so it is delivered
    // and answered with a warp. The motion before it is recognised by its position alone and
    // dropped, although it carries distances of 5.
    h.events.push(ScriptedEventSource::motion(410, 270, 10, -7));
    h.iterate();
    EXPECT_EQ(log, (Log{"h move 410 270 10 -7"}));
    EXPECT_EQ(h.platform.calls(), (std::vector<std::string>{"warp 400 277"}));
    h.platform.clearCalls();

    h.app->captureMouse(false);
    EXPECT_TRUE(h.platform.calls().empty());
    EXPECT_TRUE(h.app->isMouseCaptured());
    h.app->captureMouse(false);
    EXPECT_EQ(h.platform.calls(), (std::vector<std::string>{"showCursor"}));
    EXPECT_FALSE(h.app->isMouseCaptured());

    // Free again, the warp point is an ordinary position.
    log.clear();
    h.events.push(ScriptedEventSource::motion(400, 277));
    h.iterate();
    EXPECT_EQ(log, (Log{"h move 400 277 0 0"}));
}

// Each EXPECT_DEATH runs its statement in a child process, so the harness here survives and serves
// all three calls. The "threadsafe" style starts the test program afresh for the child instead of
// only forking, which matters if the harness has threads running. The text is matched against what
// the child writes to stderr.
TEST(ApplicationInput, NullHandlersAreFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AppHarness h;
    EXPECT_DEATH(h.app->addDrawHandler(nullptr), "precondition failed: addDrawHandler");
    EXPECT_DEATH(h.app->addInputHandler(nullptr), "precondition failed: addInputHandler");
    EXPECT_DEATH(h.app->setTheme(nullptr), "precondition failed: setTheme");
}

} // namespace
