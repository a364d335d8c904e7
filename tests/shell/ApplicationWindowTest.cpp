// Window sizes (applied once, after the event drain), the window state put
// back after each video mode, file panels and the resource folder.

#include <gtest/gtest.h>

#include "app/FileSelectHandler.h"
#include "graphics/GLGraphics.h"
#include "shell/ResourceFolder.h"
#include "tests/shell/AppHarness.h"
#include "tests/support/RecordingRenderDriver.h"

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

struct RendererHarness {
    RendererHarness()
        : h(false, [this](VideoHost* host, const String& dir, int w, int lh, bool full) {
              return new GLGraphics(dir, w, lh, full, &driver, host);
          }) {}

    RecordingRenderDriver driver;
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
              (std::vector<std::string>{"position 100 40", "title Bloopland", "aspect 1040 780",
                                        "position 100 40", "warp 520 361", "hideCursor"}));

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
              (std::vector<std::string>{"leaveFullScreen", "position 200 50", "title Bloopland",
                                        "aspect 800 600", "position 200 50", "warp 400 277",
                                        "hideCursor"}));
}

TEST(ApplicationWindow, PositionGoesThroughThePlatform) {
    AppHarness h;
    h.app->setWindowPosition(Vector3(100.7f, 40.2f, 0));
    EXPECT_EQ(h.platform.calls(), (std::vector<std::string>{"position 100 40"}));
    EXPECT_EQ(h.app->getWindowPosition(), Vector3(100, 40, 0));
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
