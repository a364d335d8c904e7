#include "program/ProgramEntry.h"

#include "app/LoadingActivator.h"
#include "app/ScreenIds.h"
#include "assets/AssetManager.h"
#include "core/FatalAlert.h"
#include "editor/PuzzleEditState.h"
#include "frontend/FrontEndHelpMenuFactory.h"
#include "frontend/MainMenuState.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "gameview/GameplayState.h"
#include "gameview/PlayTimeLimit.h"
#include "platform/Allocator.h"
#include "platform/FolderLock.h"
#include "platform/QuitSignals.h"
#include "platform/SupportFolder.h"
#include "platform/X11Platform.h"
#include "program/RecordSaver.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "shell/SDLApplication.h"
#include "shell/WindowState.h"
#include "ui/MessageDialog.h"
#include "ui/ProgramTrace.h"

#include <cstdio>
#include <cstring>

namespace {

// A second copy on the player's folder does not start: it could only play games that it
// must not save (its saves would write over the first copy's), and a game played and then
// lost is worse than none. The box comes up on its own, as no game window is opened.
int tellAlreadyRunning() {
    ProgramTrace::write("already running");
    X11Platform platform;
    platform.alert("Bloopland Is Already Running",
                   "Bloopland is already running for this player in another window. Only one "
                   "copy can keep your scores, so this one does not start: switch to the "
                   "other window to play.");
    return 1;
}

} // namespace

ProgramRun::ProgramRun() = default;

ProgramRun::~ProgramRun() {
    // A run torn down without shutDown (a test's) leaves no saver behind
    // that points at it.
    if (app != nullptr) {
        setFatalExitSaver(nullptr);
    }
}

GameState* makeGameplayState(Application* app, HighScoreTable* highScores) {
    GameplayState* game = new GameplayState(app);
    game->setHighScores(highScores);
    return game;
}

void startUp(ProgramRun& run, Application* app) {
    run.app = app;
    if (Preferences* preferences = app->getPreferences()) {
        run.preferencesFrontEnd = std::make_unique<PreferenceDialogFrontEnd>();
        preferences->setFrontEnd(run.preferencesFrontEnd.get());
    }
    loadWindowState(app);
    PlayTimeLimit::createInstance(app);
    PlayTimeLimit::instance()->setExpiredText("Last Game");
    if (!loadProfiles(*ProfileList::instance())) {
        createDefaultProfiles(*ProfileList::instance());
    }
    loadProgress(*ProgressStore::instance());

    run.highScores = std::make_unique<HighScoreTable>();
    run.mainMenu = std::make_unique<MainMenuState>(app);
    run.game.reset(run.makeGameScreen(app, run.highScores.get()));
    // The game screen's bar shows the front end's help window and about box.
    run.helpMenus = std::make_unique<FrontEndHelpMenuFactory>();
    if (auto* gameplay = dynamic_cast<GameplayState*>(run.game.get())) {
        gameplay->setHelpMenuFactory(run.helpMenus.get());
    }
    run.recordSaver = RefPtr<RecordSaver>::adopt(new RecordSaver(app, run.highScores.get()));
    if (auto* gameplay = dynamic_cast<GameplayState*>(run.game.get())) {
        gameplay->setRecordKeeper(run.recordSaver.get());
    }
    run.editor = std::make_unique<PuzzleEditState>(app);
    MainMenuState* menu = run.mainMenu.get();
    menu->setTransition(ScreenIds::kMainMenu, menu);
    menu->setTransition(ScreenIds::kGame, run.game.get());
    menu->setTransition(ScreenIds::kEditor, run.editor.get());
    run.game->setTransition(ScreenIds::kMainMenu, menu);
    run.editor->setTransition(ScreenIds::kMainMenu, menu);
    // The settings store keeps the current screen; the screens do not know it.
    const GameState::SwitchListener recordCurrent = [app](GameState* target) {
        if (Preferences* preferences = app->getPreferences()) {
            preferences->setCurrentState(target);
        }
    };
    for (GameState* screen : {static_cast<GameState*>(menu), run.game.get(),
                              static_cast<GameState*>(run.editor.get())}) {
        screen->setSwitchListener(recordCurrent);
    }

    loadHighScores(*run.highScores);
    menu->setHighScores(run.highScores.get());

    menu->activate(nullptr, nullptr);
    Preferences* preferences = app->getPreferences();
    if (preferences != nullptr) {
        preferences->setCurrentState(menu);
        run.highScores->setCurrentName(preferences->getHighScoreName());
    }
    if (ProgramTrace::enabled()) {
        run.traceWatcher = RefPtr<ScreenTraceWatcher>::adopt(new ScreenTraceWatcher());
        app->addUpdateHandler(run.traceWatcher.get());
    }
    MenuChoices choices;
    if (readMenuChoices(choices)) {
        menu->setPlayers(choices.players);
        menu->setMode(choices.mode);
        menu->setDifficulty(choices.difficulty);
    }
    // From here on the player's files are in memory: an exit on a fatal error
    // (no video mode, the display gone, a damaged asset) writes them first.
    ProgramRun* const saving = &run;
    setFatalExitSaver([saving]() {
        endRunningGame(*saving);
        printSaveFailures(savePlayerFiles(*saving));
    });
}

void endRunningGame(ProgramRun& run) {
    if (auto* gameplay = dynamic_cast<GameplayState*>(run.game.get())) {
        gameplay->abandonForQuit();
    }
}

std::vector<SaveFailure> savePlayerFiles(ProgramRun& run) {
    Application* app = run.app;
    // The quit's own save covers whatever a game's end still had waiting.
    if (run.recordSaver) {
        run.recordSaver->stop();
    }
    std::vector<SaveFailure> failures = saveRecordFiles(run.highScores.get());
    SaveFailureLog log;
    saveWindowState(app);
    saveFullScreen(app);
    if (run.mainMenu) {
        MenuChoices choices;
        choices.players = run.mainMenu->getPlayers();
        choices.mode = run.mainMenu->getMode();
        choices.difficulty = run.mainMenu->getDifficulty();
        writeMenuChoices(choices);
    }
    failures.insert(failures.end(), log.failures().begin(), log.failures().end());
    return failures;
}

void shutDown(ProgramRun& run) {
    Application* app = run.app;
    if (run.traceWatcher) {
        run.traceWatcher->stop(app);
        run.traceWatcher = nullptr;
    }
    // Nothing the loader still holds may reach a screen from here on: a late
    // delivery would enter a screen about to be destroyed, and a group still
    // queued could not be deleted with its screen. The loader stops without
    // delivering and every group it held is idle again. The switch it was
    // loading for is held across the stop, which drops the loader's own
    // references to it, so that its loading screen can still be taken down.
    RefPtr<LoadingActivator> pending(LoadingActivator::getPending());
    if (AssetManager* assets = app->getAssetManager()) {
        assets->shutdownDiscarding();
    }
    if (pending) {
        pending->cancel();
        pending = nullptr;
    }
    // Quitting is no OK: the edits go, and the dialog's pages give up their loads while the
    // screens behind them still stand.
    if (Preferences* preferences = app->getPreferences()) {
        if (preferences->isDialogOpen()) {
            preferences->setDirty(false);
            preferences->closeDialog();
        }
    }
    endRunningGame(run);
    if (run.mainMenu) {
        run.mainMenu->leave(app);
    }
    setFatalExitSaver(nullptr);
    // The window is going: the terminal is where the player can still be told.
    printSaveFailures(savePlayerFiles(run));
    if (Preferences* preferences = app->getPreferences()) {
        preferences->setCurrentState(nullptr);
        if (preferences->getFrontEnd() == run.preferencesFrontEnd.get()) {
            preferences->setFrontEnd(nullptr);
        }
    }
    // A message box still open goes with the screen that opened it; left
    // alone it would outlive the application, as only its buttons close it.
    MessageDialog::closeOpenBoxes(app);
    if (auto* gameplay = dynamic_cast<GameplayState*>(run.game.get())) {
        gameplay->setRecordKeeper(nullptr);
    }
    run.recordSaver = nullptr;
    run.highScores.reset();
    run.editor.reset();
    run.game.reset();
    run.helpMenus.reset();
    run.mainMenu.reset();
    run.ownApp.reset();
    run.app = nullptr;
}

int runProgram(int argc, char** argv) {
    setUpAllocator();
    // Before SDL starts, which then leaves the three signals to us.
    installQuitSignals();
    // Held from before the first read of the player's files to after the last write.
    FolderLock folderLock(getSupportFolder());
    if (folderLock.outcome() == FolderLock::Outcome::Taken) {
        return tellAlreadyRunning();
    }
    if (folderLock.outcome() == FolderLock::Outcome::Unavailable && !folderLock.path().empty()) {
        std::fprintf(stderr,
                     "Bloopland: cannot lock %s (%s); a second copy started on the same "
                     "files would not be noticed.\n",
                     folderLock.path().c_str(), std::strerror(folderLock.error()));
    }
    ProgramRun run;
    const bool fullScreen = loadFullScreen();
    run.ownApp =
        std::make_unique<SDLApplication>(argc, argv, String("Bloopland"), 800, 600, fullScreen);
    startUp(run, run.ownApp.get());
    run.app->run();
    ProgramTrace::write("quit");
    shutDown(run);
    // Every file is written: a copy started now reads them whole.
    folderLock.release();
    return 0;
}
