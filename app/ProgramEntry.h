#pragma once
// The program's start-up, main loop and shutdown, in their fixed order. The
// objects of one run (the application, the three screens and the high-score
// table) live in a ProgramRun; start-up fills it, shutdown saves the
// per-user files and tears it down. Tests call the two halves around an
// application of their own.

#include <functional>
#include <memory>

#include "app/HighScoreTable.h"
#include "core/RefPtr.h"

class Application;
class GameState;
class MainMenuState;
class PreferencesFrontEnd;
class PuzzleEditState;
class SDLApplication;
class ScreenTraceWatcher;

struct ProgramRun {
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    Application* app = nullptr;
    // Set when the run made the application (and so destroys it).
    std::unique_ptr<SDLApplication> ownApp;
    std::unique_ptr<MainMenuState> mainMenu;
    std::unique_ptr<GameState> game;
    std::unique_ptr<PuzzleEditState> editor;
    std::unique_ptr<HighScoreTable> highScores;
    // The preferences dialog's builder, installed in the settings store for the run.
    std::unique_ptr<PreferencesFrontEnd> preferencesFrontEnd;
    // Only while a timing trace is wanted.
    RefPtr<ScreenTraceWatcher> traceWatcher;
};

// How the entry makes the game screen (id 4) and hands it the shared
// high-score table; empty while the game screen is not part of the build,
// and the menu then offers no Start.
struct GameScreenHooks {
    std::function<GameState*(Application*)> create;
    std::function<void(GameState*, HighScoreTable*)> setHighScores;
};

// Everything after the application exists: records, screens, transitions,
// the first screen and the last choice of game.
void startUp(ProgramRun& run, Application* app, const GameScreenHooks& gameScreen = {});
// After the loop: stops the loader without delivering and drops a switch
// still loading, closes a preferences dialog still open (saving nothing),
// leaves the menu, writes the per-user files, closes message boxes still
// open and destroys the screens (and an application of its own).
void shutDown(ProgramRun& run);
// The whole program; the exit status.
int runProgram(int argc, char** argv, const GameScreenHooks& gameScreen = {});
