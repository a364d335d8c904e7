// Quitting while the main menu still loads behind the loading screen: the
// real loader thread reads the menu's groups slowly from a small package,
// the player quits in the first pass, and the program's shutdown must never
// enter the menu, must write every per-user file and must leave nothing
// behind (no group still queued, no message box, no handler on the lists).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/LoadingActivator.h"
#include "app/UpdateHandler.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/FileLoader.h"
#include "assets/PackageFile.h"
#include "assets/Theme.h"
#include "assets/ThemeAssetTable.h"
#include "core/Semaphore.h"
#include "frontend/BackgroundPrefs.h"
#include "frontend/MainMenuState.h"
#include "frontend/MainMenuView.h"
#include "frontend/PreferenceDialog.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "platform/SupportFolder.h"
#include "program/ProgramEntry.h"
#include "settings/Preferences.h"
#include "tests/assets/PackageFixtures.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FontGraphics.h"
#include "tests/support/PictureTheme.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TestApplication.h"
#include "ui/BWEventHandler.h"
#include "ui/BWPanel.h"
#include "ui/MessageDialog.h"

namespace {

// Once slowed down, every read takes a while and is announced first, so the
// test knows the loader thread is inside a group.
class SlowLoader : public FileLoader {
public:
    SlowLoader(bool sounds, Semaphore& entered, std::atomic<bool>& slow)
        : m_sounds(sounds), m_entered(entered), m_slow(slow) {}
    Asset* load(LoadContext&, AssetIO*) override {
        if (m_slow) {
            m_entered.post();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (m_sounds) {
            return new SlotSound(-1);
        }
        return new FakeImage(16, 16);
    }

private:
    bool m_sounds;
    Semaphore& m_entered;
    std::atomic<bool>& m_slow;
};

// The application's own manager is not this one, so the loop does not pump
// it; this does, as the loop would. It also quits in the first pass.
class FirstPass : public UpdateHandler {
public:
    explicit FirstPass(AssetManager* assets) : m_assets(assets) {}
    void update(Application* app, uint32_t) override {
        m_assets->pump();
        if (m_quit) {
            m_quit = false;
            app->quit();
        }
    }
    bool m_quit = false;

private:
    AssetManager* m_assets;
};

// Every member the theme and the menu ask for, with a stand-in byte.
RefPtr<PackageFile> makeMenuPackage() {
    std::set<std::string> paths;
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        paths.insert(std::string("Themes/default") + row->m_path);
    }
    paths.insert("Themes/default/Images/bloops_default.png");
    std::vector<std::pair<std::string, std::string>> members;
    for (const std::string& path : paths) {
        members.emplace_back(path, "x");
    }
    const TestPackage built = makeTestPackage(members);
    return RefPtr<PackageFile>::adopt(
        openTestPackage(writeTestFile("menu.bpk", built.m_bytes), built.m_signature));
}

// The headless application with the real theme over a real loader thread,
// counting the times the menu's picture goes on the draw list.
class ShutdownApp : public TestApplication {
public:
    explicit ShutdownApp(PackageFile* package)
        : m_manager(new AssetManager(getResourcePath(""), package)) {
        m_manager->registerLoader(
            "png", RefPtr<FileLoader>::adopt(new SlowLoader(false, m_entered, m_slow)).get());
        m_manager->registerLoader(
            "ogg", RefPtr<FileLoader>::adopt(new SlowLoader(true, m_entered, m_slow)).get());
        // The real theme, groups and all, but every picture is a stand-in: the
        // message box needs the kit's pictures from a group the quit leaves unread.
        PictureTheme* theme = new PictureTheme(m_manager.get(), "default");
        theme->setEveryImage(16, 16);
        setTheme(RefPtr<Theme>::adopt(theme).get());
        m_pass = RefPtr<FirstPass>::adopt(new FirstPass(m_manager.get()));
        addUpdateHandler(m_pass.get());
    }
    ~ShutdownApp() override {
        removeUpdateHandler(m_pass.get());
        // A theme of no groups takes the real one's place, so that the real
        // one's groups are deleted while their manager lives.
        setTheme(RefPtr<Theme>::adopt(new PictureTheme()).get());
    }

    AssetManager* getAssetManager() override { return m_manager.get(); }
    Graphics* getGraphics() override { return &m_graphics; }
    void captureMouse(bool) override {}
    void addDrawHandler(DrawHandler* handler) override {
        if (dynamic_cast<MainMenuView*>(handler) != nullptr) {
            ++m_menuEntries;
        }
        TestApplication::addDrawHandler(handler);
    }

    // From now on every read is slow; waits until the loader is in one.
    void slowDown() { m_slow = true; }
    void waitForRead() { m_entered.wait(); }
    // Run the loop; it ends after its first pass.
    void runOnePass() {
        m_pass->m_quit = true;
        run();
    }
    int draws() const { return getDrawHandlerCount(); }
    int inputs() const { return getInputHandlerCount(); }
    // Times the menu's picture went on the lists, that is, the menu was entered.
    int m_menuEntries = 0;

private:
    // Text needs a font; what is drawn is not looked at.
    FontGraphics m_graphics;
    Semaphore m_entered{0};
    std::atomic<bool> m_slow{false};
    std::unique_ptr<AssetManager> m_manager;
    RefPtr<FirstPass> m_pass;
};

bool exists(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        std::fclose(file);
    }
    return file != nullptr;
}

const char* const kUserFiles[] = {"HighScores.dat", "Profiles.dat", "Progress.dat",
                                  "FullScreen.dat", "Menu.dat",     "WindowState.dat",
                                  "PrefSaver.dat"};

// The program from start-up to shutdown, quitting while the loader is inside
// the menu's groups; before is run with the loading screen up.
void quitWhileLoading(ShutdownApp& app, const std::function<void()>& before = {}) {
    app.slowDown();
    ProgramRun run;
    startUp(run, &app);
    ASSERT_NE(LoadingActivator::getPending(), nullptr) << "the menu waits for its groups";
    app.waitForRead();
    if (before) {
        before();
    }
    app.runOnePass();
    shutDown(run);
    EXPECT_EQ(run.mainMenu, nullptr);
}

TEST(QuitWhileLoading, TheMenuIsNeverEnteredAndEveryFileIsWritten) {
    const std::string folder = getSupportFolder().c_str();
    const RefPtr<PackageFile> package = makeMenuPackage();
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        for (const char* name : kUserFiles) {
            std::remove((folder + name).c_str());
        }
        ShutdownApp app(package.get());
        app.setFullScreenFlag(!windowed);
        // An entered menu would greet the player.
        app.getPreferences()->setValue(kPrefPleaseSound, 1);
        quitWhileLoading(app);

        EXPECT_EQ(app.m_menuEntries, 0);
        EXPECT_EQ(app.getRecordingSoundPlayer()->getPlayed().size(), 0u);
        EXPECT_EQ(LoadingActivator::getPending(), nullptr);
        EXPECT_EQ(app.draws(), 0) << "the loading screen is down";
        EXPECT_EQ(app.inputs(), 0);
        for (const char* name :
             {"HighScores.dat", "Profiles.dat", "Progress.dat", "FullScreen.dat", "Menu.dat"}) {
            EXPECT_TRUE(exists(folder + name)) << name;
        }
        EXPECT_EQ(exists(folder + "WindowState.dat"), windowed);
        EXPECT_FALSE(exists(folder + "PrefSaver.dat"));
        EXPECT_FALSE(exists(app.getDataFolder() + "PrefSaver.dat"));
    }
}

// Says when the last reference to it goes, and counts its clicks.
class AnswerHandler : public BWEventHandler {
public:
    AnswerHandler(bool& gone, int& clicks) : m_gone(gone), m_clicks(clicks) {}
    ~AnswerHandler() override { m_gone = true; }
    void onClick(Application*, int) override { ++m_clicks; }

private:
    bool& m_gone;
    int& m_clicks;
};

TEST(QuitWhileLoading, AMessageBoxStillOpenGoesWithTheScreens) {
    getSupportFolder();
    const RefPtr<PackageFile> package = makeMenuPackage();
    ShutdownApp app(package.get());
    bool gone = false;
    int clicks = 0;
    quitWhileLoading(app, [&] {
        const RefPtr<AnswerHandler> answer =
            RefPtr<AnswerHandler>::adopt(new AnswerHandler(gone, clicks));
        MessageDialog::showMessage(&app, "Question", "Really?",
                                   MessageDialog::kFirstButton | MessageDialog::kSecondButton |
                                       MessageDialog::kYesNo,
                                   answer.get(), nullptr);
        EXPECT_EQ(app.draws(), 2) << "the loading screen and the box";
        // The box's button holds the only reference from here on.
    });
    EXPECT_TRUE(gone) << "the box and its buttons went, without a click";
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(app.draws(), 0);
    EXPECT_EQ(app.inputs(), 0);
}

// Opened while the menu still loads: the dialog's own loads queue behind the menu's.
PreferenceDialog* openDialog(ShutdownApp& app) {
    Preferences* store = app.getPreferences();
    store->openDialog();
    EXPECT_TRUE(store->isDialogOpen());
    return PreferenceDialogFrontEnd::openDialogOf(store);
}

TEST(QuitWithTheDialogOpen, DuringTheThumbnailsNothingIsSavedAndNothingIsLeft) {
    const std::string folder = getSupportFolder().c_str();
    std::remove((folder + "PrefSaver.dat").c_str());
    const RefPtr<PackageFile> package = makeMenuPackage();
    ShutdownApp app(package.get());
    quitWhileLoading(app, [&] {
        PreferenceDialog* dialog = openDialog(app);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBackgroundPage()->getThumbnailGroup()->getState(),
                  AssetGroup::kQueued);
        // An edit that only OK would keep.
        app.getPreferences()->setEditedValue(kPrefAimerAlways, 1);
    });
    EXPECT_FALSE(app.getPreferences()->isDialogOpen());
    EXPECT_EQ(app.getPreferences()->getValue(kPrefAimerAlways), 0);
    EXPECT_FALSE(exists(folder + "PrefSaver.dat"));
    EXPECT_FALSE(exists(app.getDataFolder() + "PrefSaver.dat"));
    EXPECT_EQ(app.draws(), 0);
    EXPECT_EQ(app.inputs(), 0);
}

TEST(QuitWithTheDialogOpen, WithTheFilePanelOpenOverItNothingIsSaved) {
    const std::string folder = getSupportFolder().c_str();
    std::remove((folder + "PrefSaver.dat").c_str());
    const RefPtr<PackageFile> package = makeMenuPackage();
    ShutdownApp app(package.get());
    FakePlatform& platform = app.getFakePlatform();
    quitWhileLoading(app, [&] {
        PreferenceDialog* dialog = openDialog(app);
        ASSERT_NE(dialog, nullptr);
        dialog->selectTab("Bloops");
        // "Import" at (620, 200).
        BWControl* import = dialog->panel()->controlAt(630, 210);
        ASSERT_NE(import, nullptr);
        import->mouseUp(&app, 1);
        ASSERT_NE(platform.pendingCompletion, nullptr) << "the panel is open";
    });
    EXPECT_FALSE(app.getPreferences()->isDialogOpen());
    const size_t sets = app.getPreferences()->getBloopSets().size();
    // A panel that reports after all is heard by nobody.
    platform.pendingCompletion(platform.pendingContext, true, String("/home/player/late.png"));
    EXPECT_EQ(app.getPreferences()->getBloopSets().size(), sets);
    EXPECT_FALSE(exists(folder + "PrefSaver.dat"));
    EXPECT_FALSE(exists(app.getDataFolder() + "PrefSaver.dat"));
}

} // namespace
