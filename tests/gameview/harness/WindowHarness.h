#pragma once
// The game screen in a real window, started the way the main menu starts a
// game: the real SDLApplication (X11 platform, real loader thread and loading
// screen), the real GameplayState, and a stand-in screen under transition 2
// that fills the game's parameters and switches to the game screen. The game's return
// to the main menu lands on the stand-in again. Tests, benchmarks and the
// game_harness tool drive it pass by pass from the outside.
//
// Coordinates are window pixels; in the 800 x 600 window one logical unit is
// one pixel. The stepped clock advances 16 ms a pass without sleeping and
// stands still while a screen switch loads. Writes no per-user file: the
// settings store reads and saves in a temporary folder of its own, one
// default profile is current, magic chance is 0 and no background is in the
// rotation, so the flat blank background shows. The preferences dialog's
// front end is installed, as the program installs it. Main thread only; one
// harness per process at a time (SDL allows one window); harnesses may follow
// one another in a process.
//
// Built as the library bloop_window_harness, which puts the source root on
// the include path: include it as "tests/gameview/harness/WindowHarness.h".

#include "game/GameParams.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Game;
class GameplayState;
class HighScoreTable;
class SDLApplication;

struct WindowHarnessOptions {
    GameParams params;        // defaults to seed 12345, difficulty 0 (Child)
    bool realClock = false;   // a person's clock and pacing instead of 16 ms steps
    uint32_t wallSeconds = 1; // what the injectable seconds clock reports
    WindowHarnessOptions();
};

// One frame read back from the window, rows top down, RGBA.
struct HarnessFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at window (x, y), packed 0xRRGGBBAA; 0 for a point outside
    // the frame.
    uint32_t at(int x, int y) const;
    static int red(uint32_t pixel) { return static_cast<int>((pixel >> 24) & 0xFFu); }
    static int green(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFFu); }
    static int blue(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFFu); }
    static int alpha(uint32_t pixel) { return static_cast<int>(pixel & 0xFFu); }
    bool writePng(const std::string& path) const;
};

class WindowHarness {
public:
    explicit WindowHarness(const WindowHarnessOptions& options);
    // Leaves the screen, stops the loader and lets the window go.
    ~WindowHarness();

    SDLApplication& app();
    GameplayState& screen();
    // The current game; null before the switch has entered and after it ended.
    Game* game() const;

    // Starts the game from the stand-in menu; returns once the switch is asked.
    // The stand-in's own first switch (its theme group) is waited for first,
    // since a switch asked while another loads is ignored. Once only.
    void start();
    // The stand-in starts the next game, once the last one came back to it.
    void startAnother();
    // One pass of the application's loop.
    void step();
    // Passes until done() holds or maxMs of application time went by (or a
    // 60 s wall-clock guard ran out). Returns done().
    bool runUntil(const std::function<bool()>& done, uint32_t maxMs);
    void runFor(uint32_t ms);
    // Runs until the fade-in is over and the cannon is ready; starts the game
    // first when start() has not been called.
    bool waitReady(uint32_t maxMs = 10000);
    uint32_t ticks();
    // Application ticks when the cannon was first ready; 0 before.
    uint32_t readyTicks() const;

    // Pushed into SDL's queue, read at the next pass. A move lands at the warp
    // point + (dx, dy), never on the warp point itself, which the platform
    // layer drops as the warp's own echo.
    void pushMouseMove(int dx, int dy = 0);
    // A move of a free pointer (a dialog or the pause menu has let it go) to
    // window (x, y).
    void pushMouseAt(int x, int y);
    void pushMouseButton(bool down, uint8_t button = SDL_BUTTON_LEFT);
    void click(uint8_t button = SDL_BUTTON_LEFT); // down, a pass, up
    void pushKey(SDLKey key, bool down, SDLMod modifiers = KMOD_NONE);
    void tapKey(SDLKey key, SDLMod modifiers = KMOD_NONE); // down, a pass, up
    // An SDL_ACTIVEEVENT: state is SDL_APPINPUTFOCUS, SDL_APPMOUSEFOCUS, ...
    void pushFocus(uint8_t state, bool gained);

    // Asks a full redraw, runs the pass that draws it and reads it back.
    HarnessFrame grabFrame();
    // What the window shows now, read from the X server: the last frame as
    // the player sees it, whether it was drawn whole or in boxes. The whole
    // window, bars included.
    HarnessFrame shownFrame();
    // The same moment drawn again whole, with the board's kept picture
    // unused (every layer drawn), and read from the X server: what the shown
    // frame must equal. No pass runs, so nothing moves in between, and the
    // stepped clock reads what it read in the last pass.
    HarnessFrame wholeReference();
    // Pixels that differ between two frames of one size; -1 for sizes that
    // differ.
    static long differingPixels(const HarnessFrame& a, const HarnessFrame& b);
    // grabFrame() written to <test output>/<folder>/<name>; prints and
    // returns the path, "" on failure.
    std::string screenshot(const std::string& name, const std::string& folder = "gamescreen");

    // The preferences dialog, opened as the pause menu's R does, or at a tab
    // as a menu item does (which pauses a running game: counted as asked).
    void openPreferences();
    void openPreferencesAtTab(const std::string& caption);
    bool preferencesOpen() const;
    // Moves the pointer to window (x, y) and clicks there; the pointer must
    // be free (no game capturing it).
    void clickAt(int x, int y);
    // Whether the sound player holds its music paused.
    bool musicPaused() const;

    // The stand-in menu was entered again after the game.
    bool returnedToMenu() const;
    // How often the stand-in menu was entered: 1 once its own switch is over.
    int menuEntries() const;
    // Focus events seen, pushed or from the window system, one line each:
    // "focus lost input", "focus gained mouse", "focus lost input+mouse", ...
    const std::vector<std::string>& focusLog() const;
    // A pause that no key and no pushed focus event asked for: another client
    // moved the pointer or took the focus (focus follows the pointer without a
    // window manager). Judged pass by pass, from that pass's events.
    bool pausedByFocusLoss() const;
    // Pauses seen so far (the screen going from running to paused).
    int pauseCount() const;

    // The game screen has been entered and not left.
    bool inGame() const;
    // Someone asked the application to quit (the window closed, say).
    bool quitRequested() const;
    // The entries on the application's handler lists, and how often a list
    // changed since the end of its construction. A changed list shows that
    // something was started or stopped.
    size_t drawHandlerCount() const;
    size_t inputHandlerCount() const;
    size_t updateHandlerCount() const;
    uint64_t handlerListChanges() const;
    // The table the game screen records its high scores in.
    HighScoreTable& highScores();
    // Where the test output goes: $BLOOP_TEST_OUTPUT/<folder> (else
    // build/test-output/<folder>), made when missing; ends in "/".
    static std::string outputDir(const std::string& folder = "gamescreen");

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
