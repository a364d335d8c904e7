// Window sizes (applied once, after the event drain), the window state put
// back after each video mode, file panels and the resource folder.

#include <gtest/gtest.h>

#include "app/FileSelectHandler.h"
#include "graphics/GLGraphics.h"
#include "shell/ResourceFolder.h"
#include "shell/WindowSizing.h"
#include "tests/support/AppHarness.h"
#include "tests/support/RecordingRenderDriver.h"

#include <cstdlib>

namespace {

std::vector<std::string> modes(const AppHarness& h) {
    return h.graphics->callsStartingWith("mode");
}

TEST(ApplicationWindow, ResizeEventsAreSnappedAndAppliedOnceAfterTheDrain) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> resizes;
        std::vector<std::string> expected;
    } cases[] = {
        {"below the minimum", {{640, 480}}, {"mode 800 600"}},
        {"one side too small", {{799, 900}}, {"mode 800 600"}},
        {"larger", {{900, 700}}, {"mode 900 700"}},
        {"two in one drain", {{1000, 750}, {1100, 825}}, {"mode 1100 825"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        for (const auto& size : c.resizes) {
            h.events.push(ScriptedEventSource::resize(size.first, size.second));
        }
        h.iterate();
        EXPECT_EQ(modes(h), c.expected);
    }
}

TEST(ApplicationWindow, SizeChangesWaitUntilTheQueueIsEmpty) {
    AppHarness h;
    Log log;
    RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
    RecordingGraphics* graphics = h.graphics;
    // A command run inside the drain asks for the medium size...
    handler->onKeyDown = [](Application* app) { app->resetMedWindowSize(); };
    h.app->addInputHandler(handler.get());
    h.events.push(ScriptedEventSource::keyDown(SDLK_m));
    h.events.push(ScriptedEventSource::resize(900, 700));
    h.events.push(ScriptedEventSource::resize(1000, 750));
    // ...and a key-up behind it must still arrive, before any mode change.
    h.events.push(ScriptedEventSource::keyUp(SDLK_m));
    h.events.push(ScriptedEventSource::quit());
    h.app->run();

    EXPECT_EQ(log, (Log{"h down 109 0 0", "h up 109"}));
    EXPECT_EQ(graphics->calls()[0], "mode 1000 750");
    EXPECT_EQ(modes(h), (std::vector<std::string>{"mode 1000 750"}));
    EXPECT_FALSE(h.app->isRunning());
}

TEST(ApplicationWindow, TheFullScreenFlagDecidesTheSize) {
    AppHarness h;
    h.app->setFullScreenWindowSize();
    h.app->setWindowSize(Vector3(1000, 750, 0));
    h.app->resetLargeWindowSize();
    h.app->resetWindowSize();
    bool on = true;
    h.app->setFullScreenFlag(on);
    h.events.push(ScriptedEventSource::resize(1040, 780));
    h.iterate();
    EXPECT_EQ(modes(h), (std::vector<std::string>{"mode -1 -1", "mode -1 -1", "mode 1280 960",
                                                  "mode 800 600", "mode -1 -1"}));
    EXPECT_TRUE(h.app->isFullScreen());
}

// The recording driver, also noting how many platform calls came before each set-mode, so that
// a test sees modes and moves in one order.
struct OrderedDriver : RecordingRenderDriver {
    bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) override {
        if (platform != nullptr) {
            modes.push_back({platform->calls().size(),
                             "mode " + std::to_string(width) + " " + std::to_string(height)});
        }
        return RecordingRenderDriver::setVideoMode(width, height, bitsPerPixel, fullScreen);
    }
    // The platform's calls since it was last cleared, with the modes set meanwhile among them
    // (modes from before the clear are left out).
    std::vector<std::string> sequence() const {
        std::vector<std::string> merged;
        const std::vector<std::string>& calls = platform->calls();
        size_t mode = firstMode;
        for (size_t i = 0; i <= calls.size(); ++i) {
            for (; mode < modes.size() && modes[mode].first == i; ++mode) {
                merged.push_back(modes[mode].second);
            }
            if (i < calls.size()) {
                merged.push_back(calls[i]);
            }
        }
        return merged;
    }
    // Forgets the platform's calls and the modes so far.
    void clearSequence() {
        platform->clearCalls();
        firstMode = modes.size();
    }

    FakePlatform* platform = nullptr;
    std::vector<std::pair<size_t, std::string>> modes;
    size_t firstMode = 0;
};

struct RendererHarness {
    explicit RendererHarness(bool fullScreen = false)
        : h(fullScreen, [this](VideoHost* host, const String& dir, int w, int lh, bool full) {
              driver.platform = &h.platform;
              return new GLGraphics(dir, w, lh, full, &driver, host);
          }) {
        driver.clearSequence();
    }

    OrderedDriver driver;
    AppHarness h;
};

TEST(ApplicationWindow, WindowStateIsPutBackAfterEveryMode) {
    RendererHarness r;
    FakePlatform& platform = r.h.platform;
    r.h.app->captureMouse(true);
    platform.setReportedPosition(100, 40);
    platform.clearCalls();

    r.h.app->resetMedWindowSize();
    EXPECT_EQ(platform.calls(),
              (std::vector<std::string>{"title Bloopland", "aspect 1040 780", "position 100 40",
                                        "warp 520 361", "hideCursor"}));

    platform.clearCalls();
    r.h.app->setFullScreenWindowSize();
    EXPECT_EQ(platform.calls(),
              (std::vector<std::string>{"enterFullScreen", "title Bloopland", "showFullScreen",
                                        "warp 600 416", "hideCursor"}));
    float width = 0;
    float height = 0;
    r.h.app->getViewportSize(width, height);
    EXPECT_EQ(width, 1200.0f);
    EXPECT_EQ(height, 900.0f);

    // Leaving full screen goes back where the window was, or to a place set
    // meanwhile; the full-screen window itself is not moved.
    platform.setReportedPosition(0, 0);
    platform.clearCalls();
    r.h.app->setWindowPosition(Vector3(200, 50, 0));
    EXPECT_TRUE(platform.calls().empty());
    r.h.app->resetWindowSize();
    EXPECT_EQ(platform.calls(),
              (std::vector<std::string>{"leaveFullScreen", "title Bloopland", "aspect 800 600",
                                        "position 200 50", "warp 400 277", "hideCursor"}));
}

// A move asked of the window manager before a resize is answered with the size the window had
// then, and SDL 1.2 bounds the pointer by that size from then on: the place that comes with a
// size is asked for after it, whether the two come at start (the stored window), from a menu
// command inside the event poll, or a place alone.
TEST(ApplicationWindow, APlaceGoesToTheWindowAfterTheSizeAskedWithIt) {
    using Steps = std::vector<std::string>;
    const struct {
        const char* name;
        std::function<void(RendererHarness&)> act;
        Steps expected;
    } cases[] = {
        {"the stored place and size",
         [](RendererHarness& r) {
             r.h.app->setWindowPosition(Vector3(300, 200, 0));
             r.h.app->setWindowSize(Vector3(1040, 780, 0));
         },
         {"mode 1040 780", "title Bloopland", "aspect 1040 780", "position 300 200"}},
        {"a preset from the menu, moved to fit",
         [](RendererHarness& r) {
             r.h.platform.setReportedPosition(300, 250);
             r.h.platform.setUsableArea(1, 20, 1438, 876);
             r.h.events.push(ScriptedEventSource::keyDown(SDLK_l));
             r.h.iterate();
         },
         {"mode 1168 876", "title Bloopland", "aspect 1168 876", "position 271 20"}},
        {"a place alone, inside the poll",
         [](RendererHarness& r) {
             r.h.events.push(ScriptedEventSource::keyDown(SDLK_p));
             r.h.iterate();
         },
         {"position 120 80"}},
        {"a place alone, before the loop",
         [](RendererHarness& r) {
             r.h.app->setWindowPosition(Vector3(120, 80, 0));
             r.h.iterate();
         },
         {"position 120 80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererHarness r;
        Log log;
        RefPtr<LoggingInput> commands = make<LoggingInput>(log, "menu");
        commands->onKeyDown = [&log](Application* app) {
            if (log.back().find(std::to_string(SDLK_l)) != std::string::npos) {
                app->resetLargeWindowSize();
            } else {
                app->setWindowPosition(Vector3(120, 80, 0));
            }
        };
        r.h.app->addInputHandler(commands.get());
        c.act(r);
        EXPECT_EQ(r.driver.sequence(), c.expected);
    }
}

// The player's place is where Small stood: a larger size moved to fit the screen, full screen
// and back, and Small comes back there; a move by the player makes a new place.
TEST(ApplicationWindow, SmallerSizesGoBackToThePlayersPlace) {
    RendererHarness r;
    r.h.platform.setUsableArea(1, 20, 1438, 876);
    r.h.platform.setReportedPosition(300, 250);
    const struct {
        const char* preset;
        Vector3 expected;
    } steps[] = {
        {"medium", Vector3(300, 116, 0)}, {"large", Vector3(271, 20, 0)},
        {"full", Vector3(0, 0, 0)},       {"small", Vector3(300, 250, 0)},
        {"large", Vector3(271, 20, 0)},   {"small", Vector3(300, 250, 0)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.preset);
        const std::string preset = step.preset;
        if (preset == "small") {
            r.h.app->resetWindowSize();
        } else if (preset == "medium") {
            r.h.app->resetMedWindowSize();
        } else if (preset == "large") {
            r.h.app->resetLargeWindowSize();
        } else {
            r.h.app->setFullScreenWindowSize();
            // The full-screen window stands on its monitor.
            r.h.platform.setReportedPosition(0, 0);
        }
        r.h.iterate();
        EXPECT_EQ(r.h.app->getWindowPosition(), step.expected);
    }
    r.h.app->resetLargeWindowSize();
    r.h.platform.setReportedPosition(60, 30);
    r.h.clock.advance(3000);
    r.h.iterate();
    r.h.app->resetWindowSize();
    EXPECT_EQ(r.h.app->getWindowPosition(), Vector3(60, 30, 0));
}

// A run that starts full screen has no windowed place yet: a size chosen then fits the work area
// the first time, at its top-left, as it would from a window there.
TEST(ApplicationWindow, LeavingAFullScreenStartFitsTheWorkArea) {
    RendererHarness r(true);
    r.h.platform.setUsableArea(1, 20, 1438, 876);
    r.h.app->resetLargeWindowSize();
    EXPECT_EQ(r.driver.sequence(),
              (std::vector<std::string>{"leaveFullScreen", "mode 1168 876", "title Bloopland",
                                        "aspect 1168 876", "position 1 20"}));
}

std::vector<std::string> driverModes(const RecordingRenderDriver& driver) {
    std::vector<std::string> modes;
    for (const auto& call : driver.callsNamed("setVideoMode")) {
        modes.push_back(std::to_string(static_cast<int>(call.args[0])) + " " +
                        std::to_string(static_cast<int>(call.args[1])));
    }
    return modes;
}

// The game has just gone from 800 x 600 to 1040 x 780; what the window
// manager sends next, and the window's size at that moment, decide whether
// a notice is the player's resize.
TEST(ApplicationWindow, OnlyTheWindowsOwnNewSizeIsAResize) {
    struct Notice {
        bool expose; // else a resize notice of width x height
        int width;
        int height;
        int windowWidth; // the window's size as the display has it then
        int windowHeight;
    };
    const struct {
        const char* name;
        std::vector<Notice> notices;
        std::vector<std::string> expected;
    } cases[] = {
        {"the size left, before the window manager resized", {{false, 800, 600, 800, 600}}, {}},
        {"the size left, after it resized", {{false, 800, 600, 1040, 780}}, {}},
        {"a size the window does not have", {{false, 900, 675, 1040, 780}}, {}},
        {"the size just set", {{false, 1040, 780, 1040, 780}}, {}},
        {"late answers, again and again",
         {{false, 800, 600, 800, 600},
          {false, 800, 600, 800, 600},
          {false, 800, 600, 800, 600},
          {false, 800, 600, 1040, 780},
          {false, 800, 600, 1040, 780}},
         {}},
        {"the player's drag", {{false, 1100, 825, 1100, 825}}, {"1100 825"}},
        {"back to the old size once the new one was shown",
         {{true, 0, 0, 1040, 780}, {false, 800, 600, 800, 600}},
         {"800 600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererHarness r;
        r.h.app->resetMedWindowSize();
        r.driver.clearCalls();
        for (const Notice& notice : c.notices) {
            r.h.platform.setReportedSize(notice.windowWidth, notice.windowHeight);
            r.h.events.push(notice.expose
                                ? ScriptedEventSource::expose()
                                : ScriptedEventSource::resize(notice.width, notice.height));
            r.h.iterate();
        }
        EXPECT_EQ(driverModes(r.driver), c.expected);
    }
}

// A place the game asks for (the stored one, at start) is the window's
// until the window manager has put the window there, or plainly will not.
TEST(ApplicationWindow, AnAskedPlaceHoldsUntilTheWindowStandsThere) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> seen; // where the window is read, in turn
        uint32_t waitMs;                       // before the last read
        Vector3 expected;
    } cases[] = {
        {"not placed yet", {{10, 10}}, 0, Vector3(300, 200, 0)},
        {"placed", {{10, 10}, {300, 200}}, 0, Vector3(300, 200, 0)},
        {"moved by the player once placed", {{300, 200}, {50, 60}}, 0, Vector3(50, 60, 0)},
        {"never placed", {{10, 10}, {10, 10}}, 2000, Vector3(10, 10, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererHarness r;
        r.h.app->setWindowPosition(Vector3(300, 200, 0));
        // The size change reads the place before the mode, as a move by the
        // player would be read.
        r.h.platform.setReportedPosition(c.seen[0].first, c.seen[0].second);
        r.h.app->resetMedWindowSize();
        for (size_t i = 1; i < c.seen.size(); ++i) {
            r.h.platform.setReportedPosition(c.seen[i].first, c.seen[i].second);
            if (i + 1 == c.seen.size()) {
                r.h.clock.advance(c.waitMs);
            }
            r.h.app->getWindowPosition();
        }
        EXPECT_EQ(r.h.app->getWindowPosition(), c.expected);
    }
}

TEST(ApplicationWindow, PresetsThatDoNotFitBecomeTheLargest4By3ThatDoes) {
    const struct {
        int width, height, usableWidth, usableHeight, expectedWidth, expectedHeight;
    } cases[] = {
        {1280, 960, 1920, 1050, 1280, 960}, // fits: unchanged
        {1040, 780, 1440, 900, 1040, 780},
        {1280, 960, 1440, 900, 1200, 900},  // the bare screen
        {1280, 960, 1438, 876, 1168, 876},  // less a frame
        {1280, 960, 2560, 900, 1200, 900},  // wide and short
        {1280, 960, 1100, 1000, 1100, 825}, // narrow and tall
        {1040, 780, 1024, 740, 984, 738},
        {1040, 780, 800, 560, 800, 600}, // never below the minimum
        {800, 600, 800, 560, 800, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.usableWidth) + "x" + std::to_string(c.usableHeight));
        int width = c.width;
        int height = c.height;
        fitWindowPreset(width, height, c.usableWidth, c.usableHeight);
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
    }

    // The menu's sizes ask the desktop, and so does a set size (the stored one, from a larger
    // screen); one that fits is left as it is.
    RendererHarness r;
    r.h.platform.setUsableArea(1, 20, 1438, 876);
    r.h.app->setWindowPosition(Vector3(100, 100, 0));
    r.h.app->resetLargeWindowSize();
    r.h.app->resetMedWindowSize();
    r.h.app->setWindowSize(Vector3(1280, 960, 0));
    r.h.app->setWindowSize(Vector3(1164, 873, 0));
    EXPECT_EQ(driverModes(r.driver), (std::vector<std::string>{"800 600", "1168 876", "1040 780",
                                                               "1168 876", "1164 873"}));
}

// A size from the menu that would run past the work area's edge moves the
// window back inside it, but never past its top or left.
TEST(ApplicationWindow, PresetsMoveTheWindowInsideTheWorkArea) {
    const struct {
        int x, y;
        bool large;
        int expectedX, expectedY;
    } cases[] = {
        {100, 100, false, 100, 100}, // Medium fits where it stands
        {100, 300, false, 100, 116}, // 300 + 780 would pass 20 + 876
        {600, 100, false, 399, 100}, // 600 + 1040 would pass 1 + 1438
        {100, 100, true, 100, 20},   // Large fitted to 876 high: the top of the area
        {-50, 5, false, 1, 20},      // above and left of the area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        RendererHarness r;
        r.h.platform.setUsableArea(1, 20, 1438, 876);
        r.h.app->setWindowPosition(Vector3(static_cast<float>(c.x), static_cast<float>(c.y), 0));
        if (c.large) {
            r.h.app->resetLargeWindowSize();
        } else {
            r.h.app->resetMedWindowSize();
        }
        EXPECT_EQ(r.h.app->getWindowPosition(),
                  Vector3(static_cast<float>(c.expectedX), static_cast<float>(c.expectedY), 0));
    }
}

TEST(ApplicationWindow, PositionGoesThroughThePlatform) {
    RendererHarness r;
    r.h.app->setWindowPosition(Vector3(100.7f, 40.2f, 0));
    EXPECT_EQ(r.h.app->getWindowPosition(), Vector3(100, 40, 0));
    r.h.iterate();
    EXPECT_EQ(r.h.platform.calls(), (std::vector<std::string>{"position 100 40"}));
    EXPECT_EQ(r.h.app->getWindowPosition(), Vector3(100, 40, 0));
}

TEST(ApplicationWindow, DestroyingACapturedApplicationShowsTheCursor) {
    auto h = std::make_unique<AppHarness>();
    h->app->captureMouse(true);
    FakePlatform& platform = h->platform;
    platform.clearCalls();
    h->app.reset();
    EXPECT_EQ(platform.calls(), (std::vector<std::string>{"showCursor"}));
}

class Chooser : public FileSelectHandler {
public:
    Chooser(Log& log, std::function<void()> onChosen = nullptr)
        : m_log(log), m_onChosen(std::move(onChosen)) {}
    void fileSelected(String path) override {
        m_log.push_back(std::string("chosen ") + path.c_str());
        if (m_onChosen) {
            m_onChosen();
        }
    }
    void cancelled() override { m_log.push_back("cancelled"); }

private:
    Log& m_log;
    std::function<void()> m_onChosen;
};

TEST(ApplicationWindow, OnePanelAtATime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AppHarness h;
    Log log;
    RefPtr<Chooser> first = make<Chooser>(log);
    h.app->showOpenDialog("Pick", "bpz|png", first.get());
    EXPECT_EQ(h.platform.calls(), (std::vector<std::string>{"open Pick bpz|png"}));
    EXPECT_DEATH(h.app->showSaveDialog("Again", "bpz", first.get()),
                 "precondition failed: showSaveDialog");

    h.platform.pendingCompletion(h.platform.pendingContext, false, "ignored");
    EXPECT_EQ(log, (Log{"cancelled"}));
    EXPECT_EQ(first->getRefCount(), 1);

    // The handler is let go before it is told, so it may open the next one.
    SDLApplication* app = h.app.get();
    RefPtr<Chooser> second;
    RefPtr<Chooser> third = make<Chooser>(log);
    second = make<Chooser>(log, [app, &third] { app->showSaveDialog("Save", "bpz", third.get()); });
    h.app->showOpenDialog("Pick", "*", second.get());
    h.platform.pendingCompletion(h.platform.pendingContext, true, "/tmp/a.bpz");
    EXPECT_EQ(log, (Log{"cancelled", "chosen /tmp/a.bpz"}));
    EXPECT_EQ(h.platform.calls().back(), "save Save bpz");
}

TEST(ResourceFolder, ExecutableFolderThenResources) {
    const struct {
        const char* exe;
        const char* argv0;
        const char* expected;
    } cases[] = {
        {"/opt/bloopland/lib/bloopland/bin/bloopland", "bloopland",
         "/opt/bloopland/lib/bloopland/bin/../Resources/"},
        // Started through PATH: argv[0] has no "/", the executable path does.
        {"/usr/lib/bloopland/bin/bloopland", "bloopland", "/usr/lib/bloopland/bin/../Resources/"},
        {"/bloopland", "x", "/../Resources/"},
        // Without /proc, argv[0] is the fallback.
        {"", "./bin/bloopland", "./bin/../Resources/"},
        {"", "build/bin/bloopland", "build/bin/../Resources/"},
        {"", "bloopland", ""},
        {"", "", ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_STREQ(resourceFolderFor(c.exe, c.argv0).c_str(), c.expected);
    }
}

TEST(ResourceFolder, ThisProcessFindsTheBuildTreeResources) {
    char argv0[] = "whatever";
    char* argv[] = {argv0, nullptr};
    const String folder = findResourceFolder(1, argv);
    const std::string binary = std::string(std::getenv("BLOOP_BINARY_DIR")) + "/bin/../Resources/";
    EXPECT_EQ(std::string(folder.c_str()), binary);
}

} // namespace
