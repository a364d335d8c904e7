// A fatal exit after start-up keeps the session: when no video mode can be
// set on a switch between full screen and a window (the renderer's driver
// fails here, as SDL does with the X server gone), the program writes the
// player's files as a quit does, without GL and without asking the display,
// then shows the alert and exits with 1. So do the other fatal exits of a
// running game: an asset that cannot be loaded, a data file found missing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "assets/AssetManager.h"
#include "core/FatalAlert.h"
#include "frontend/MainMenuState.h"
#include "game/GameMode.h"
#include "graphics/GLGraphics.h"
#include "program/ProgramEntry.h"
#include "records/HighScoreTable.h"
#include "records/MenuChoices.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "records/UserFile.h"
#include "shell/WindowState.h"
#include "tests/support/RecordingRenderDriver.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/UiHarness.h"

namespace {

const char* const kFiles[] = {"HighScores.dat",  "Profiles.dat",   "Progress.dat",
                              "WindowState.dat", "FullScreen.dat", "Menu.dat"};

std::string g_folder;
RecordingRenderDriver* g_driver = nullptr;

// The alert of the child: what was on disk and what GL saw by then.
void reportAtTheAlert(const String& title, const String&) {
    int present = 0;
    for (const char* name : kFiles) {
        struct stat info;
        present += stat((g_folder + name).c_str(), &info) == 0 ? 1 : 0;
    }
    std::fprintf(stderr, "alert [%s] files %d gl-without-context %d\n", title.c_str(), present,
                 g_driver->glCallsWithoutContext());
}

UserFileStatus statusOf(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string file = name;
    if (file == "HighScores.dat") {
        return parseHighScores(bytes).status;
    }
    if (file == "Profiles.dat") {
        return parseProfiles(bytes).status;
    }
    if (file == "Progress.dat") {
        return parseProgress(bytes).status;
    }
    if (file == "WindowState.dat") {
        return parseWindowState(bytes).status;
    }
    if (file == "FullScreen.dat") {
        return parseFullScreen(bytes).status;
    }
    return parseMenuChoices(bytes).status;
}

enum class Fault { NoModeToWindow, NoModeToFullScreen, AssetFails, DataFileMissing };

TEST(FatalSaveDeathTest, AFatalExitAfterStartUpWritesEveryFileBeforeTheAlert) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* name;
        Fault fault;
        int setModeFailures;
        int videoStartFailures;
        const char* alert;
        bool windowStateWritten; // a full-screen run keeps the last windowed file, as at a quit
        int fullScreenFlag;
    } cases[] = {
        {"full screen to a window, no mode at all", Fault::NoModeToWindow, 2, 0, "Video Mode Error",
         true, 0},
        {"a window to full screen, no video start", Fault::NoModeToFullScreen, 0, 1,
         "Video Mode Error", false, 1},
        {"a window to full screen, no mode at all", Fault::NoModeToFullScreen, 2, 0,
         "Video Mode Error", false, 1},
        {"an asset that cannot be loaded", Fault::AssetFails, 0, 0, "Asset Load Error", true, 0},
        {"a data file found missing", Fault::DataFileMissing, 0, 0, "Missing data file", true, 0},
    };
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    const std::string kept = oldHome != nullptr ? oldHome : "";
    MainMenuState::setPlayableModes(0x3F);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder home("fatal");
        ASSERT_FALSE(home.path().empty());
        g_folder = home.path() + "/bloopland/";
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);

        const int expectedFiles = c.windowStateWritten ? 6 : 5;
        EXPECT_EXIT(
            {
                RecordingRenderDriver driver;
                g_driver = &driver;
                UiApp ui(
                    [&driver](VideoHost* host, const String& resources, int w, int h, bool full) {
                        return new GLGraphics(resources, w, h, full, &driver, host);
                    });
                for (int slot = 2; slot <= 52; ++slot) {
                    ui.theme()->setImage(slot, 40, 20);
                }
                AssetManager assets(ui.app()->getResourcePath(""), AssetManager::Detached{});
                ui.setAssetManager(&assets);
                ProgramRun run;
                startUp(run, ui.app());
                // What this session changed, so the files cannot be defaults.
                run.mainMenu->setPlayers(0);
                run.mainMenu->setMode(GameModes::kJourney);
                run.mainMenu->setDifficulty(4);
                ui.app()->setWindowPosition(Vector3(123, 45, 0));
                if (c.fault == Fault::NoModeToWindow) {
                    ui.app()->setFullScreenWindowSize();
                }
                // Were the display asked during the save, this is what it would say.
                ui.platform().setReportedPosition(7, 7);
                setFatalAlertFunction(reportAtTheAlert);
                driver.failNextSetModes(c.setModeFailures);
                driver.failNextVideoStarts(c.videoStartFailures);
                switch (c.fault) {
                case Fault::NoModeToWindow:
                    ui.app()->resetWindowSize();
                    break;
                case Fault::NoModeToFullScreen:
                    // The place is read while the old window is still up.
                    ui.platform().setReportedPosition(123, 45);
                    ui.app()->setFullScreenWindowSize();
                    break;
                case Fault::AssetFails:
                    // The window is up: its place is asked of the display.
                    ui.platform().setReportedPosition(123, 45);
                    assets.fatalAssetError("Themes/default/Images/broken.png");
                case Fault::DataFileMissing:
                    ui.platform().setReportedPosition(123, 45);
                    showMissingDataFile();
                }
            },
            ::testing::ExitedWithCode(1),
            std::string("alert \\[") + c.alert + "\\] files " + std::to_string(expectedFiles) +
                " gl-without-context 0");

        for (const char* name : kFiles) {
            const UserFileData data = readUserFile(String((g_folder + name).c_str()));
            const bool expected = std::string(name) != "WindowState.dat" || c.windowStateWritten;
            ASSERT_EQ(data.present, expected) << name;
            if (expected) {
                EXPECT_EQ(statusOf(name, data.bytes).outcome, UserFileOutcome::Complete) << name;
            }
        }
        MenuChoices choices;
        ASSERT_TRUE(readMenuChoices(choices, String(g_folder.c_str())));
        EXPECT_EQ(choices.players, 0);
        EXPECT_EQ(choices.mode, 3);
        EXPECT_EQ(choices.difficulty, 4);
        EXPECT_EQ(loadFullScreen(String(g_folder.c_str())), c.fullScreenFlag != 0);
        if (c.windowStateWritten) {
            const WindowStateFile window = parseWindowState(
                readUserFile(String((g_folder + "WindowState.dat").c_str())).bytes);
            ASSERT_TRUE(window.valid);
            EXPECT_EQ(window.record.x, 123);
            EXPECT_EQ(window.record.y, 45);
            EXPECT_EQ(window.record.width, 800);
            EXPECT_EQ(window.record.height, 600);
        }
        ProfileList profiles;
        EXPECT_TRUE(loadProfiles(profiles, String(g_folder.c_str())));
    }
    MainMenuState::setPlayableModes(1);
    if (oldHome != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
