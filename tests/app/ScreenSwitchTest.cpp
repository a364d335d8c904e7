// Screen switches, immediate and behind the loading screen, over an asset
// manager that loads nothing by itself: the test hands over each asset and
// ends each group.

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameState.h"
#include "app/LoadingActivator.h"
#include "app/LoadingScreen.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "shell/MenuBarOverlay.h"
#include "tests/support/AppHarness.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/PictureTheme.h"

namespace {

// A screen that only records its calls, so a test can compare the order of prepare, leave and
// enter across several screens in one shared log.
class TestScreen : public GameState {
public:
    TestScreen(Application* app, int id, Log& log, AssetGroup* own)
        : GameState(app, id), m_log(log), m_own(own) {}
    void prepare(Application*, void* argument) override {
        // Only whether an argument arrived is logged: screen 4 writes "s4 prepare arg" for a
        // non-null pointer and "s4 prepare" otherwise.
        m_log.push_back(name() + " prepare" + (argument != nullptr ? " arg" : ""));
    }
    AssetGroup* getAssetGroup() override { return m_own; }
    void enter(Application*) override { m_log.push_back(name() + " enter"); }
    void leave(Application*) override { m_log.push_back(name() + " leave"); }

private:
    std::string name() const { return "s" + std::to_string(getId()); }
    Log& m_log;
    AssetGroup* m_own;
};

// Builds an application on a fake clock, scripted events and recorded graphics, with a detached
// asset manager and a theme put in its place. Screens and groups made through it belong to it and
// live until its destructor, so tests use bare pointers.
struct ScreenHarness {
    ScreenHarness() {
        SDLApplication::Seams seams;
        seams.clock = &clock;
        seams.events = &events;
        seams.platform = &platform;
        // The seam keeps a copy of the pointer it returns, so tests can count the drawing calls of
        // the application's own graphics.
        seams.graphics = [this](VideoHost*, const String&, int w, int h, bool) {
            graphics = new RecordingGraphics(w, h);
            graphics->setVideoMode(w, h);
            return graphics;
        };
        app.reset(new CountingApplication(seams));
        manager.reset(new AssetManager(app->getResourcePath(""), AssetManager::Detached()));
        app->standInAssetManager(manager.get());
        // The default theme's groups over the detached manager, with stand-in
        // pictures for the loading screen.
        PictureTheme* pictures = new PictureTheme(manager.get(), "default");
        pictures->setImage(0, 800, 600);
        pictures->setImage(1, 400, 20);
        theme = RefPtr<Theme>::adopt(pictures);
        app->standInTheme(theme.get());
    }
    ~ScreenHarness() {
        // Several tests end with a switch still waiting. The pending activator is reached through
        // a static call, so one left behind would refer to screens and groups destroyed below and
        // show up in the next test.
        if (LoadingActivator* pending = LoadingActivator::getPending()) {
            pending->cancel();
        }
        // Groups still queued go back to idle, so their owners may delete them.
        manager->shutdown();
        // Screens go before groups, because each screen keeps a bare pointer to its own group.
        screens.clear();
        groups.clear();
        // The application is detached from the theme and then the manager before each is released.
        // The theme goes before the manager it was built over, and the application goes last.
        app->standInTheme(nullptr);
        theme = nullptr;
        app->standInAssetManager(nullptr);
        manager.reset();
        app.reset();
    }

    AssetGroup* newGroup(int size) {
        groups.emplace_back(manager->newGroup());
        for (int i = 0; i < size; ++i) {
            // The group is already in the list when its names are made, so numbering starts at 1:
            // the first group holds screen/1_0.png, screen/1_1.png and so on. The group number
            // keeps names distinct between groups.
            groups.back()->add(String("screen/") + String(std::to_string(groups.size()).c_str()) +
                                   "_" + String(std::to_string(i).c_str()) + ".png",
                               false);
        }
        return groups.back().get();
    }
    TestScreen* screen(int id, AssetGroup* own) {
        screens.emplace_back(new TestScreen(app.get(), id, log, own));
        return screens.back().get();
    }
    AssetGroup* themeGroup(int id) { return theme->getGroup(id); }
    // Sets the flag alone, with no asset delivered, so a switch finds nothing to load for this
    // group.
    void markLoaded(AssetGroup* group) { group->setLoaded(true); }
    // Plays the loader's part: one null asset for each entry, then the end of the group. A switch
    // that waits only for this group completes before this returns.
    void deliverAll(AssetGroup* group) {
        for (size_t i = 0; i < group->size(); ++i) {
            manager->deliverAsset(group, nullptr);
        }
        manager->finishGroup(group);
    }

    // The clock, events and platform are declared ahead of the application, which is given their
    // addresses, so they outlive it.
    FakeClock clock;
    ScriptedEventSource events;
    FakePlatform platform;
    RecordingGraphics* graphics = nullptr;
    std::unique_ptr<CountingApplication> app;
    std::unique_ptr<AssetManager> manager;
    RefPtr<Theme> theme;
    std::vector<std::unique_ptr<AssetGroup>> groups;
    std::vector<std::unique_ptr<TestScreen>> screens;
    Log log;
};

} // namespace

// A target needs two groups, its own and the theme's group with the same id. With both loaded no
// activator is left pending, and the whole sequence is logged by the time changeState returns.
TEST(ScreenSwitch, ALoadedTargetSwitchesWithinTheCall) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(3);
    s.markLoaded(own);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    TestScreen* game = s.screen(4, own);
    menu->setTransition(4, game);
    int argument = 0;
    menu->changeState(4, &argument);
    EXPECT_EQ((Log{"s4 prepare arg", "s2 leave", "s4 enter"}), s.log);
    EXPECT_EQ(nullptr, LoadingActivator::getPending());
    EXPECT_FALSE(s.themeGroup(2)->isLoaded()) << "the menu's theme group is given back";
}

// Neither of the target's groups is loaded here, so the switch has to wait for both, and the old
// screen may be left only after the second one finishes.
TEST(ScreenSwitch, MissingGroupsLoadBehindOneLoadingScreenAndFinishAfterBoth) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(4);
    TestScreen* menu = s.screen(2, nullptr);
    TestScreen* game = s.screen(4, own);
    menu->setTransition(4, game);
    menu->changeState(4, nullptr);
    LoadingActivator* pending = LoadingActivator::getPending();
    ASSERT_NE(nullptr, pending);
    const int themeSize = static_cast<int>(s.themeGroup(4)->size());
    EXPECT_EQ(themeSize + 4, pending->getTotal()) << "one total over both groups";
    EXPECT_EQ((Log{"s4 prepare"}), s.log) << "the old screen stays until the loads are in";

    s.deliverAll(s.themeGroup(4));
    EXPECT_EQ(1u, s.log.size()) << "one group is not enough";
    // The count runs on across groups: after the theme's group it stands at themeSize, with the 4
    // assets of the screen's own group still to come.
    EXPECT_EQ(themeSize, pending->getLoadingScreen()->getLoaded());
    s.deliverAll(own);
    EXPECT_EQ((Log{"s4 prepare", "s2 leave", "s4 enter"}), s.log);
    EXPECT_EQ(nullptr, LoadingActivator::getPending());
    // Forgets the drawing so far, so the count covers just the one iteration after the switch.
    s.graphics->clearCalls();
    s.app->runIteration();
    EXPECT_EQ(0, s.graphics->count("drawImage")) << "the loading screen is gone";
}

// The bar divides by one less than the total. With 10 assets, the third gives 3/9, the ninth gives
// 9/9, and the tenth must stay at 1 instead of reaching 10/9.
TEST(ScreenSwitch, TheBarFillsByStepsOfOneNinthAndStaysFullAtTheTenth) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(10);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    menu->setTransition(4, s.screen(4, own));
    menu->changeState(4, nullptr);
    LoadingScreen* screen = LoadingActivator::getPending()->getLoadingScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(10, screen->getTotal());
    EXPECT_FLOAT_EQ(0.0f, screen->getFraction());
    for (int i = 1; i <= 10; ++i) {
        s.manager->deliverAsset(own, nullptr);
        const float expected = i >= 9 ? 1.0f : static_cast<float>(i) / 9.0f;
        EXPECT_FLOAT_EQ(expected, screen->getFraction()) << "after asset " << i;
    }
    // All ten assets are delivered but finishGroup has not been called, so the loading screen is
    // still up and can be drawn.
    s.graphics->clearCalls();
    s.app->requestRedraw();
    s.app->runIteration();
    EXPECT_EQ(1, s.graphics->count("drawImage")) << "the frame";
    EXPECT_EQ(1, s.graphics->count("drawImagePart")) << "the bar's left part";
}

// The edge of the same rule: a total of 1 leaves no steps to divide by, so the fraction must be 1
// before anything is delivered. The full bar is then drawn as a whole image, not as a part.
TEST(ScreenSwitch, WithOneAssetTheWholeBarShowsFromTheStart) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(1);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    menu->setTransition(4, s.screen(4, own));
    menu->changeState(4, nullptr);
    LoadingScreen* screen = LoadingActivator::getPending()->getLoadingScreen();
    EXPECT_FLOAT_EQ(1.0f, screen->getFraction());
    s.graphics->clearCalls();
    s.app->runIteration();
    EXPECT_EQ(2, s.graphics->count("drawImage")) << "frame and whole bar";
    EXPECT_EQ(0, s.graphics->count("drawImagePart"));
}

// The old screen's groups must outlast the wait, since that screen is still the current one. They
// are given up only once both of the new screen's groups are in.
TEST(ScreenSwitch, LeavingTheGameForTheMenuUnloadsTheGamesGroups) {
    ScreenHarness s;
    AssetGroup* gameOwn = s.newGroup(2);
    AssetGroup* menuOwn = s.newGroup(2);
    s.markLoaded(gameOwn);
    s.markLoaded(s.themeGroup(4));
    TestScreen* game = s.screen(4, gameOwn);
    TestScreen* menu = s.screen(2, menuOwn);
    game->setTransition(2, menu);
    game->changeState(2, nullptr);
    EXPECT_TRUE(gameOwn->isLoaded()) << "nothing is unloaded before the menu's groups are in";
    s.deliverAll(s.themeGroup(2));
    s.deliverAll(menuOwn);
    EXPECT_FALSE(gameOwn->isLoaded());
    EXPECT_FALSE(s.themeGroup(4)->isLoaded());
    EXPECT_TRUE(s.themeGroup(2)->isLoaded());
    EXPECT_TRUE(menuOwn->isLoaded());
    EXPECT_EQ((Log{"s2 prepare", "s4 leave", "s2 enter"}), s.log);
}

// Here the groups being left are the very ones being entered, so unloading the old screen's groups
// as usual would take them away from the screen just entered.
TEST(ScreenSwitch, ALoadedSelfSwitchLeavesAndEntersAndUnloadsNothing) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(2);
    s.markLoaded(own);
    s.markLoaded(s.themeGroup(2));
    TestScreen* menu = s.screen(2, own);
    menu->setTransition(2, menu);
    menu->changeState(2, nullptr);
    EXPECT_EQ((Log{"s2 prepare", "s2 leave", "s2 enter"}), s.log);
    EXPECT_TRUE(own->isLoaded());
    EXPECT_TRUE(s.themeGroup(2)->isLoaded());
}

TEST(ScreenSwitch, RequestsWhilePendingAndUnknownIdsAreIgnored) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(2);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    TestScreen* game = s.screen(4, own);
    TestScreen* editor = s.screen(6, nullptr);
    // With its theme group loaded and no group of its own, the editor could be entered at once.
    // Its absence from the log below therefore shows the request was refused, not merely waiting.
    s.markLoaded(s.themeGroup(6));
    menu->setTransition(4, game);
    menu->setTransition(6, editor);
    menu->setTransition(7, editor);
    menu->setTransition(-1, editor);
    EXPECT_EQ(nullptr, menu->getTransition(7));
    EXPECT_EQ(nullptr, menu->getTransition(-1));
    // An id without a transition must stop before prepare, which is why the log is still empty
    // afterwards.
    menu->changeState(7, nullptr);
    menu->changeState(-1, nullptr);
    EXPECT_TRUE(s.log.empty());

    menu->changeState(4, nullptr);
    // A repeat of the pending switch would log a second "s4 prepare" if it were taken up.
    menu->changeState(4, nullptr);
    menu->changeState(6, nullptr);
    EXPECT_EQ((Log{"s4 prepare"}), s.log) << "one switch at a time";
    s.deliverAll(own);
    EXPECT_EQ((Log{"s4 prepare", "s2 leave", "s4 enter"}), s.log);
}

TEST(ScreenSwitch, KeysAreSwallowedWhileLoadingButCtrlQStillQuits) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(2);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    menu->setTransition(4, s.screen(4, own));
    Log input;
    // Stands for a handler that was there before the loading screen; whatever reaches it is
    // written to input.
    const RefPtr<LoggingInput> behind = make<LoggingInput>(input, "h");
    s.app->addInputHandler(behind.get());
    menu->changeState(4, nullptr);
    EXPECT_TRUE(s.app->isMenuBarInert()) << "no menu command while a switch waits";
    s.events.push(ScriptedEventSource::keyDown(SDLK_a));
    s.events.push(ScriptedEventSource::keyDown(SDLK_F10));
    s.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    // Comes last in the script, so the two keys and the click are handled first; it is also what
    // lets run() return.
    s.events.push(ScriptedEventSource::keyDown(SDLK_q, KMOD_LCTRL));
    s.app->run();
    // Not even Ctrl+Q reached the older handler, and F10 left the menu closed.
    EXPECT_TRUE(input.empty());
    EXPECT_FALSE(s.app->getMenuOverlay()->isMenuOpen());
    EXPECT_FALSE(s.app->isRunning());
}

// Cancelling ends the wait but not the loads, so assets may still arrive for a switch that no
// longer exists. They must not start it again.
TEST(ScreenSwitch, CancelTakesTheScreenDownAndLateDeliveriesDoNothing) {
    ScreenHarness s;
    AssetGroup* own = s.newGroup(3);
    s.markLoaded(s.themeGroup(4));
    TestScreen* menu = s.screen(2, nullptr);
    menu->setTransition(4, s.screen(4, own));
    menu->changeState(4, nullptr);
    LoadingActivator::getPending()->cancel();
    EXPECT_EQ(nullptr, LoadingActivator::getPending());
    s.graphics->clearCalls();
    s.app->runIteration();
    EXPECT_EQ(0, s.graphics->count("drawImage"));
    // Finishing this group would have completed the switch, as the theme's group was already
    // loaded. The log keeps only the prepare from before the cancel.
    s.deliverAll(own);
    EXPECT_EQ((Log{"s4 prepare"}), s.log) << "nobody left or entered";
}
