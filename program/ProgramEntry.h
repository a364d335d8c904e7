#pragma once
// The program's start-up, main loop and shutdown, in their fixed order: the
// one place that knows every screen. The objects of one run (the
// application, the three screens and the high-score table) live in a
// ProgramRun; start-up fills it, shutdown saves the per-user files and tears
// it down. Tests call the two halves around an application of their own.

#include <functional>
#include <memory>
#include <vector>

#include "core/RefPtr.h"
#include "records/HighScoreTable.h"
#include "records/UserFile.h"

class Application;
class GameState;
class HelpMenuFactory;
class MainMenuState;
class PreferencesFrontEnd;
class PuzzleEditState;
class RecordSaver;
class SDLApplication;
class ScreenTraceWatcher;

// Makes the game screen for the shared high-score table (not owned).
using GameScreenFactory = std::function<GameState*(Application* app, HighScoreTable* highScores)>;

// The real game screen.
GameState* makeGameplayState(Application* app, HighScoreTable* highScores);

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
    // How start-up makes the game screen; a test may put a stand-in here.
    GameScreenFactory makeGameScreen = makeGameplayState;
    // The preferences dialog's builder, installed in the settings store for the run.
    std::unique_ptr<PreferencesFrontEnd> preferencesFrontEnd;
    // Where the game screen's bar gets its help window and about box.
    std::unique_ptr<HelpMenuFactory> helpMenus;
    // Only while a timing trace is wanted.
    RefPtr<ScreenTraceWatcher> traceWatcher;
    // Writes the records after every game's end.
    RefPtr<RecordSaver> recordSaver;
};

// Everything after the application exists: records, screens, transitions,
// the first screen and the last choice of game. From then on a fatal exit
// saves the player's files first (setFatalExitSaver) until shutDown.
void startUp(ProgramRun& run, Application* app);
// A game still running when the program ends (a quit of any kind, a fatal
// exit) is recorded first, as "Abort Game" records it, with no dialog shown.
void endRunningGame(ProgramRun& run);
// The six per-user files as a quit writes them: high scores, profiles,
// progress, window state, full screen and the menu's choices. Asks nothing
// of the renderer, and of the window only through the application. What
// could not be written, each file with its reason.
std::vector<SaveFailure> savePlayerFiles(ProgramRun& run);
// After the loop: stops the loader without delivering and drops a switch
// still loading, closes a preferences dialog still open (saving nothing),
// ends a running game (endRunningGame), leaves the menu, writes the per-user
// files (a line on standard error for each that failed), closes message
// boxes still open and destroys the screens (and an application of its own).
void shutDown(ProgramRun& run);
// The whole program; the exit status.
int runProgram(int argc, char** argv);
