// Start-up and shutdown around an application of the test's own: the last
// choice of game comes back through the menu's setters, and every per-user
// file is written at exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "app/DialogMenuHandler.h"
#include "app/LoadingActivator.h"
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
#include "tests/graphics/GraphicsFixture.h"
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
// A run started over a support folder where "HighScores.dat" is a folder, so
// that every save of the records fails for that file.
struct HeldScoresRun {
    HeldScoresRun() : folder(getSupportFolder().c_str()) {
        for (const char* name : {"HighScores.dat", "Profiles.dat", "Progress.dat"}) {
            std::remove((folder + name).c_str());
        }
        held = ::mkdir((folder + "HighScores.dat").c_str(), 0700) == 0;
        for (int slot = 2; slot <= 53; ++slot) {
            ui.theme()->setImage(slot, 40, 20);
        }
        run.makeGameScreen = [](Application* app, HighScoreTable*) -> GameState* {
            return new StubGame(app);
        };
        startUp(run, ui.app());
        ui.advance(16);
    }
    const std::string folder;
    bool held = false;
    UiApp ui;
    ProgramRun run;
};

TEST(ProgramEntry, AGamesEndSavesTheRecordsAndAFailedSaveIsTold) {
    HeldScoresRun world;
    ASSERT_TRUE(world.held);
    const std::string& folder = world.folder;
    UiApp& ui = world.ui;
    ProgramRun& run = world.run;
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

// The failed save's box waits for a screen switch still loading, as it would
// go under the screen the switch leads to, but not for one that never ends.
TEST(ProgramEntry, AFailedSavesBoxWaitsForAScreenSwitchButNotForever) {
    const struct {
        const char* name;
        uint32_t switchEndsAt; // ms after the save; 0: never
        uint32_t boxAt;
    } cases[] = {
        {"the switch ends", 3000, 3000},
        {"the switch never ends", 0, RecordSaver::kMostBoxWaitMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldScoresRun world;
        ASSERT_TRUE(world.held);
        const std::string& folder = world.folder;
        UiApp& ui = world.ui;
        ProgramRun& run = world.run;
        ASSERT_EQ(LoadingActivator::getPending(), nullptr);
        RefPtr<LoadingActivator> loading =
            RefPtr<LoadingActivator>::adopt(new LoadingActivator(ui.app(), nullptr, nullptr));
        testing::internal::CaptureStderr();
        run.recordSaver->gameRecorded();
        // The save runs at the first pass, 0 ms after it was asked for.
        ui.advance(0);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(magicOf(folder + "Profiles.dat"), "BPR0");
        ASSERT_FALSE(ui.app()->isDialogShown());
        uint32_t shownAt = 0;
        for (uint32_t t = 16; t <= RecordSaver::kMostBoxWaitMs + 100 && shownAt == 0; t += 16) {
            if (c.switchEndsAt != 0 && t >= c.switchEndsAt) {
                loading = nullptr;
            }
            ui.advance(16);
            if (ui.app()->isDialogShown()) {
                shownAt = t;
            }
        }
        EXPECT_GE(shownAt, c.boxAt);
        EXPECT_LT(shownAt, c.boxAt + 32);
        EXPECT_FALSE(run.recordSaver->isWaiting());
        loading = nullptr;
        testing::internal::CaptureStderr();
        shutDown(run);
        testing::internal::GetCapturedStderr();
        ::rmdir((folder + "HighScores.dat").c_str());
    }
}

// The box names the files on one short line that fits the smallest window
// in the box's own font, whatever the reasons; they are on the terminal.
TEST(RecordSaver, TheMessageNamesTheFilesOnALineThatFitsTheWindow) {
    const std::string folder = "/home/p/.local/share/bloopland/";
    const String reason("it is a folder, not a file, on a file system mounted read-only");
    std::vector<SaveFailure> failures;
    for (const char* name : {"HighScores.dat", "Profiles.dat", "Progress.dat"}) {
        failures.push_back({String((folder + name).c_str()), reason});
    }
    EXPECT_EQ(std::string(saveFailureText({failures[0], failures[2]}).c_str()),
              "Your scores could not be saved (HighScores.dat, Progress.dat).");
    RecordingRenderDriver driver;
    RecordingVideoHost host;
    GLGraphics graphics(testResourceDir(), 800, 600, false, &driver, &host);
    const RefPtr<Font> font = RefPtr<Font>::adopt(graphics.getFont("VeraBd.ttf", 12));
    const String all = saveFailureText(failures);
    // The frame's sides take well under 50 units each.
    EXPECT_LE(font->getWidth(all), 700) << all.c_str();
    EXPECT_EQ(std::string(all.c_str()).find('\n'), std::string::npos);
}

} // namespace
