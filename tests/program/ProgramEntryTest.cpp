// Start-up and shutdown around an application of the test's own: the last
// choice of game comes back through the menu's setters, and every per-user
// file is written at exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "app/DialogMenuHandler.h"
#include "app/ScreenIds.h"
#include "frontend/MainAppMenu.h"
#include "frontend/MainMenuState.h"
#include "frontend/ShowAboutDialogMenuHandler.h"
#include "frontend/ShowHelpDialogMenuHandler.h"
#include "gameview/GameplayState.h"
#include "gameview/HelpMenuFactory.h"
#include "gameview/PlayTimeLimit.h"
#include "platform/SupportFolder.h"
#include "program/ProgramEntry.h"
#include "program/RecordSaver.h"
#include "records/MenuChoices.h"
#include "tests/support/UiHarness.h"
#include "ui/BWPanel.h"

namespace {

std::string magicOf(const std::string& path) {
    char magic[5] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "";
    }
    const size_t got = std::fread(magic, 1, 4, file);
    std::fclose(file);
    return std::string(magic, got);
}

// Stands in for the game screen: counts its entries and leaves.
class StubGame : public GameState {
public:
    explicit StubGame(Application* app) : GameState(app, ScreenIds::kGame) {}
    AssetGroup* getAssetGroup() override { return nullptr; }
    void enter(Application*) override { ++entered; }
    void leave(Application*) override { ++left; }
    int entered = 0;
    int left = 0;
    HighScoreTable* table = nullptr;
};

TEST(ProgramEntry, TheLastChoiceComesBackAndEveryFileIsWritten) {
    MainMenuState::setPlayableModes(0x3F);
    const std::string folder = getSupportFolder().c_str();
    struct Case {
        MenuChoices stored;
        bool write;
        int players, mode, difficulty;
    };
    const Case cases[] = {{{1, 5, 3}, true, 1, 5, 3},
                          {{0, 4, 1}, true, 1, 4, 1},
                          {{0, 2, 4}, true, 0, 2, 4},
                          {{0, 0, 0}, false, 0, 0, 2}};
    for (const Case& c : cases) {
        std::remove((folder + "Menu.dat").c_str());
        if (c.write) {
            ASSERT_TRUE(writeMenuChoices(c.stored));
        } else {
            // Damaged: the reader rejects it and the defaults stay.
            FILE* file = std::fopen((folder + "Menu.dat").c_str(), "wb");
            std::fputs("BMS1\1\0\0\0", file);
            std::fclose(file);
        }
        UiApp ui;
        for (int slot = 2; slot <= 52; ++slot) {
            ui.theme()->setImage(slot, 40, 20);
        }
        ProgramRun run;
        // The menu's choices are what is looked at; the real game screen
        // would want an asset manager.
        run.makeGameScreen = [](Application* app, HighScoreTable*) -> GameState* {
            return new StubGame(app);
        };
        startUp(run, ui.app());
        for (int i = 0; i < 5; ++i) {
            ui.advance(16);
        }
        ASSERT_NE(run.mainMenu, nullptr);
        EXPECT_EQ(run.mainMenu->getPlayers(), c.players);
        EXPECT_EQ(run.mainMenu->getMode(), c.mode);
        EXPECT_EQ(run.mainMenu->getDifficulty(), c.difficulty);
        shutDown(run);
        EXPECT_EQ(run.mainMenu, nullptr);
        for (const char* pair : {"HighScores.dat:BHS0", "Profiles.dat:BPR0", "Progress.dat:BPG0",
                                 "FullScreen.dat:BWS1", "Menu.dat:BMS0"}) {
            const std::string text = pair;
            const size_t colon = text.find(':');
            EXPECT_EQ(magicOf(folder + text.substr(0, colon)), text.substr(colon + 1)) << text;
        }
        MenuChoices saved;
        ASSERT_TRUE(readMenuChoices(saved));
        EXPECT_EQ(saved.mode, c.mode);
    }
    MainMenuState::setPlayableModes(1);
}

TEST(ProgramEntry, TheGameScreensBarShowsTheFrontEndsHelpAndAbout) {
    UiApp ui;
    for (int slot = 2; slot <= 53; ++slot) {
        ui.theme()->setImage(slot, 40, 20);
    }
    ProgramRun run;
    startUp(run, ui.app());
    auto* game = dynamic_cast<GameplayState*>(run.game.get());
    ASSERT_NE(game, nullptr);
    HelpMenuFactory* factory = game->getHelpMenuFactory();
    ASSERT_NE(factory, nullptr) << "without one the game's Help items are greyed";
    const RefPtr<DialogMenuHandler> help =
        RefPtr<DialogMenuHandler>::adopt(factory->createHelpHandler(ui.app()));
    const RefPtr<DialogMenuHandler> about =
        RefPtr<DialogMenuHandler>::adopt(factory->createAboutHandler(ui.app()));
    auto* showHelp = dynamic_cast<ShowHelpDialogMenuHandler*>(help.get());
    auto* showAbout = dynamic_cast<ShowAboutDialogMenuHandler*>(about.get());
    ASSERT_NE(showHelp, nullptr);
    ASSERT_NE(showAbout, nullptr);
    // Each command its own window.
    const RefPtr<DialogMenuHandler> second =
        RefPtr<DialogMenuHandler>::adopt(factory->createHelpHandler(ui.app()));
    EXPECT_NE(static_cast<ShowHelpDialogMenuHandler*>(second.get())->getDialog(),
              showHelp->getDialog());
    showAbout->selected(ui.app());
    EXPECT_TRUE(showAbout->getDialog()->isShown());
    showAbout->hideDialog();
    EXPECT_FALSE(showAbout->getDialog()->isShown());
    shutDown(run);
}

TEST(ProgramEntry, QuittingWithHelpOrAboutUpLeavesNeitherOnTheLists) {
    for (const bool about : {false, true}) {
        SCOPED_TRACE(about ? "about" : "help");
        UiApp ui;
        for (int slot = 2; slot <= 53; ++slot) {
            ui.theme()->setImage(slot, 40, 20);
        }
        ProgramRun run;
        startUp(run, ui.app());
        MainAppMenu* bar = run.mainMenu->getMainAppMenu();
        ASSERT_NE(bar, nullptr);
        DialogMenuHandler* command = about ? bar->getAboutCommand() : bar->getHelpCommand();
        command->selected(ui.app());
        ASSERT_TRUE(ui.app()->isDialogShown());
        // The application keeps the bar, and with it the window, past the screens.
        shutDown(run);
        EXPECT_FALSE(ui.app()->isDialogShown());
        ui.advance(16);
    }
}

TEST(ProgramEntry, StartGoesToTheGameScreenAndQuittingThereStillSavesEverything) {
    const std::string folder = getSupportFolder().c_str();
    std::remove((folder + "Menu.dat").c_str());
    UiApp ui;
    for (int slot = 2; slot <= 52; ++slot) {
        ui.theme()->setImage(slot, 40, 20);
    }
    StubGame* game = nullptr;
    ProgramRun run;
    run.makeGameScreen = [&game](Application* app, HighScoreTable* table) -> GameState* {
        game = new StubGame(app);
        game->table = table;
        return game;
    };
    startUp(run, ui.app());
    ui.advance(16);
    // The play-time limit exists from the start, without a limit, and says
    // "Last Game" once one runs out.
    ASSERT_NE(PlayTimeLimit::instance(), nullptr);
    EXPECT_FALSE(PlayTimeLimit::instance()->isActive());
    PlayTimeLimit::instance()->expireNow();
    EXPECT_EQ(std::string(PlayTimeLimit::instance()->getText().c_str()), "Last Game");
    PlayTimeLimit::instance()->clear();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->table, run.highScores.get());
    EXPECT_EQ(run.mainMenu->getTransition(ScreenIds::kGame), game);
    EXPECT_EQ(game->getTransition(ScreenIds::kMainMenu), run.mainMenu.get());
    // Start is offered and takes the player to the game screen.
    ASSERT_NE(run.mainMenu->getPanel(), nullptr);
    ASSERT_NE(run.mainMenu->getPanel()->controlAt(400, 270), nullptr);
    run.mainMenu->setDifficulty(4);
    run.mainMenu->startGame();
    ui.advance(16);
    EXPECT_EQ(game->entered, 1);
    EXPECT_EQ(run.mainMenu->getPanel(), nullptr);
    shutDown(run);
    EXPECT_EQ(magicOf(folder + "Menu.dat"), "BMS0");
    MenuChoices saved;
    ASSERT_TRUE(readMenuChoices(saved));
    EXPECT_EQ(saved.difficulty, 4);
    EXPECT_EQ(magicOf(folder + "HighScores.dat"), "BHS0");
}

// A game's end writes the three record files at the next pass, not inside
// the call; one that cannot be written is named in a message box, the others
// are written all the same, and the quit names it again on the terminal.
TEST(ProgramEntry, AGamesEndSavesTheRecordsAndAFailedSaveIsTold) {
    const std::string folder = getSupportFolder().c_str();
    for (const char* name : {"HighScores.dat", "Profiles.dat", "Progress.dat"}) {
        std::remove((folder + name).c_str());
    }
    ASSERT_EQ(::mkdir((folder + "HighScores.dat").c_str(), 0700), 0);
    UiApp ui;
    for (int slot = 2; slot <= 53; ++slot) {
        ui.theme()->setImage(slot, 40, 20);
    }
    ProgramRun run;
    run.makeGameScreen = [](Application* app, HighScoreTable*) -> GameState* {
        return new StubGame(app);
    };
    startUp(run, ui.app());
    ui.advance(16);
    ASSERT_FALSE(ui.app()->isDialogShown());
    testing::internal::CaptureStderr();
    run.recordSaver->gameRecorded();
    run.recordSaver->gameRecorded();
    EXPECT_EQ(magicOf(folder + "Profiles.dat"), "") << "written inside the call";
    ui.advance(16);
    const std::string duringGame = testing::internal::GetCapturedStderr();
    EXPECT_EQ(magicOf(folder + "Profiles.dat"), "BPR0");
    EXPECT_EQ(magicOf(folder + "Progress.dat"), "BPG0");
    EXPECT_TRUE(ui.app()->isDialogShown()) << "no message box";
    EXPECT_NE(duringGame.find(folder + "HighScores.dat could not be saved (it is a folder, not a "
                                       "file)."),
              std::string::npos)
        << duringGame;
    EXPECT_FALSE(run.recordSaver->isWaiting());
    testing::internal::CaptureStderr();
    shutDown(run);
    const std::string atExit = testing::internal::GetCapturedStderr();
    EXPECT_NE(atExit.find(folder + "HighScores.dat could not be saved"), std::string::npos)
        << atExit;
    struct stat info;
    ASSERT_EQ(::stat((folder + "HighScores.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(RecordSaver, TheMessageNamesEachFileAndItsReason) {
    const std::vector<SaveFailure> failures = {
        {String("/home/p/.local/share/bloopland/HighScores.dat"),
         String("No space left on device")},
        {String("/home/p/.local/share/bloopland/Progress.dat"), String("Read-only file system")}};
    EXPECT_EQ(std::string(saveFailureText(failures).c_str()),
              "Your scores could not be saved. HighScores.dat: No space left on device. "
              "Progress.dat: Read-only file system.");
}

} // namespace
