// Region redraws in the main loop: what one pass's requests make the renderer do, that drawing
// cannot keep the loop drawing, and that a pass with nothing to draw makes no GL call and no
// allocation, and that a redraw of what changed repaints only that.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GLGraphics.h"
#include "tests/support/AllocationHook.h"
#include "tests/support/AppHarness.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/RecordingRenderDriver.h"
#include "tests/support/TraceCapture.h"

namespace {

const Rect kWindow(220, 50, 580, 162);
const Rect kTimer(600, 560, 790, 590);

// One pass's requests: a rectangle, or the whole picture.
struct Request {
    bool whole;
    Rect rect;
};
Request whole() {
    return Request{true, Rect()};
}
Request region(const Rect& rect) {
    return Request{false, rect};
}

struct PassCase {
    const char* name;
    bool rendererTakesRegions;
    std::vector<Request> requests;
    // The first call of the frame ("clear" or "region ..."), empty when nothing is drawn.
    std::string begins;
};

class RegionPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(RegionPassTest, OnePassAsksTheRendererForTheUnionOrTheWholePicture) {
    const PassCase& c = GetParam();
    AppHarness h;
    Log log;
    RefPtr<LoggingDraw> below = make<LoggingDraw>(log, "below");
    RefPtr<LoggingDraw> above = make<LoggingDraw>(log, "above");
    h.app->addDrawHandler(below.get());
    h.app->addDrawHandler(above.get());
    h.iterate();
    h.graphics->acceptRegions(c.rendererTakesRegions);
    h.graphics->clearCalls();
    log.clear();

    for (const Request& request : c.requests) {
        if (request.whole) {
            h.app->requestRedraw();
        } else {
            h.app->requestRegionRedraw(request.rect);
        }
    }
    h.iterate();

    const std::vector<std::string>& calls = h.graphics->calls();
    if (c.begins.empty()) {
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), c.begins);
    EXPECT_EQ(calls.back(), "present");
    EXPECT_EQ(h.graphics->count("clear") + h.graphics->callsStartingWith("region").size(), 1u);
    // Every handler draws in a region frame too: the renderer cuts, the handlers do not.
    EXPECT_EQ(log, (Log{"above draw", "below draw"}));

    // The requests are used up.
    h.graphics->clearCalls();
    h.iterate();
    EXPECT_TRUE(h.graphics->calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RegionPassTest,
    ::testing::Values(
        PassCase{"Nothing", true, {}, ""},
        PassCase{"OneRegion", true, {region(kWindow)}, "region 220 50 580 162"},
        PassCase{
            "SameRegionTwice", true, {region(kWindow), region(kWindow)}, "region 220 50 580 162"},
        PassCase{
            "TwoRegionsJoin", true, {region(kWindow), region(kTimer)}, "region 220 50 790 590"},
        PassCase{
            "ReversedRegion", true, {region(Rect(580, 162, 220, 50))}, "region 220 50 580 162"},
        PassCase{"WholeAfterRegion", true, {region(kWindow), whole()}, "clear"},
        PassCase{"WholeBeforeRegion", true, {whole(), region(kWindow)}, "clear"},
        PassCase{"RendererWithoutRegions", false, {region(kWindow)}, "clear"}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST(RegionRedraw, ARegionAskedForWhileDrawingIsDropped) {
    AppHarness h;
    Log log;
    RefPtr<LoggingDraw> draw = make<LoggingDraw>(log, "d");
    draw->onDraw = [](Application* app) { app->requestRegionRedraw(kWindow); };
    h.app->addDrawHandler(draw.get());
    h.graphics->acceptRegions(true);
    h.iterate(3);
    EXPECT_EQ(h.graphics->count("present"), 1);
}

TEST(RegionRedraw, RegionsOfEarlierPassesDoNotWidenALaterOne) {
    AppHarness h;
    h.iterate();
    h.graphics->acceptRegions(true);
    h.app->requestRegionRedraw(kTimer);
    h.iterate();
    h.graphics->clearCalls();
    h.app->requestRegionRedraw(kWindow);
    h.iterate();
    EXPECT_EQ(h.graphics->callsStartingWith("region"),
              (std::vector<std::string>{"region 220 50 580 162"}));
}

TEST(RegionRedraw, ASubclassCountingRequestsSeesRegionsWithoutWideningThem) {
    FakeClock clock;
    ScriptedEventSource events;
    FakePlatform platform;
    RecordingGraphics* graphics = nullptr;
    SDLApplication::Seams seams;
    seams.clock = &clock;
    seams.events = &events;
    seams.platform = &platform;
    seams.graphics = [&graphics](VideoHost*, const String&, int w, int h, bool) {
        graphics = new RecordingGraphics(w, h);
        return graphics;
    };
    // Counts the plain requests, as test doubles of the application do.
    CountingApplication app(seams);
    app.runIteration();
    graphics->acceptRegions(true);
    graphics->clearCalls();
    app.resetRequests();

    app.requestRegionRedraw(kWindow);
    app.runIteration();
    EXPECT_EQ(app.redraws(), 1);
    EXPECT_EQ(graphics->count("clear"), 0);
    EXPECT_EQ(graphics->callsStartingWith("region").size(), 1u);
}

// A clock that keeps nothing, so the loop's own sleep allocates nothing either.
class QuietClock : public Clock {
public:
    uint32_t getTicks() override { return m_ticks; }
    void delay(uint32_t milliseconds) override { m_ticks += milliseconds; }

private:
    uint32_t m_ticks = 0;
};

// The loop over the real renderer on a recording driver that offers partial presents, with a
// clock that allocates nothing.
struct GLLoop {
    static SDLApplication::Seams seams(GLLoop* loop) {
        SDLApplication::Seams seams;
        seams.clock = &loop->clock;
        seams.events = &loop->events;
        seams.platform = &loop->platform;
        RecordingRenderDriver* driver = &loop->driver;
        seams.graphics = [driver](VideoHost* host, const String& dir, int w, int h, bool full) {
            return new GLGraphics(dir, w, h, full, driver, host);
        };
        return seams;
    }
    explicit GLLoop(bool copySubBuffer = true)
        : app(0, nullptr, "Bloopland", 800, 600, false,
              (driver.setCopySubBuffer(copySubBuffer), seams(this))) {}

    QuietClock clock;
    ScriptedEventSource events;
    FakePlatform platform;
    RecordingRenderDriver driver;
    SDLApplication app;
};

// Asks for the window's region in its first passes only, as a peek does while it runs.
class ShortAnimation : public UpdateHandler {
public:
    void update(Application* app, uint32_t) override {
        if (++passes <= 3) {
            app->requestRegionRedraw(kWindow);
        }
    }
    int passes = 0;
};

TEST(RegionRedraw, APassWithNothingToDrawMakesNoGLCallAndNoAllocation) {
    GLLoop loop;
    SDLApplication& app = loop.app;
    RecordingRenderDriver& driver = loop.driver;
    // Handlers that ask for nothing, as on a screen between its animations, and one whose
    // region frames come first.
    RefPtr<ShortAnimation> idle = RefPtr<ShortAnimation>::adopt(new ShortAnimation());
    idle->passes = 3;
    RefPtr<ShortAnimation> animation = RefPtr<ShortAnimation>::adopt(new ShortAnimation());
    app.addUpdateHandler(idle.get());
    app.addUpdateHandler(idle.get());
    app.runIteration();
    app.addUpdateHandler(animation.get());
    for (int i = 0; i < 5; ++i) {
        app.runIteration();
    }
    ASSERT_GT(driver.count("copySubBuffer"), 0);
    driver.clearCalls();

    AllocationCounter::start();
    for (int i = 0; i < 200; ++i) {
        app.runIteration();
    }
    EXPECT_EQ(AllocationCounter::stop(), 0);
    EXPECT_TRUE(driver.calls().empty()) << driver.calls().front().name;
    // The handlers did run.
    EXPECT_EQ(animation->passes, 205);
    EXPECT_EQ(idle->passes, 3 + 2 * 206);
}

// A field, and a square that moves when told to; asks for a redraw of what changed every pass,
// as the game screen's pacer and its moving parts do.
class MovingSquare : public DrawHandler, public UpdateHandler {
public:
    bool draw(Application*, Graphics* graphics) override {
        graphics->fillRect(Color(0.2f, 0.2f, 0.4f, 1), Vector3(-40, -20, 0), Vector3(480, 540, 0));
        graphics->pushMatrix();
        graphics->translate(Vector3(x, 300, 0));
        graphics->fillRect(Color(0, 1, 0, 1), Vector3(0, 0, 0), Vector3(32, 32, 0));
        graphics->popMatrix();
        return false;
    }
    void update(Application* app, uint32_t) override { app->requestChangedRedraw(); }
    float x = 100;
};

TEST(RegionRedraw, AChangedRedrawRepaintsWhereSomethingMovedAndAQuietOneNothing) {
    GLLoop loop;
    SDLApplication& app = loop.app;
    RecordingRenderDriver& driver = loop.driver;
    RefPtr<MovingSquare> square = RefPtr<MovingSquare>::adopt(new MovingSquare());
    app.addDrawHandler(square.get());
    app.addUpdateHandler(square.get());
    // The first frames are whole: nothing to compare with, then a back buffer that a swap left
    // undefined (copied whole once, as a region frame).
    for (int i = 0; i < 3; ++i) {
        app.runIteration();
    }
    square->x = 120;
    app.runIteration();
    square->x = 100;
    app.runIteration();
    driver.clearCalls();

    // Nothing moves: the sketch matches the last frame, and the pass draws nothing.
    AllocationCounter::start();
    for (int i = 0; i < 50; ++i) {
        app.runIteration();
    }
    EXPECT_EQ(AllocationCounter::stop(), 0);
    EXPECT_TRUE(driver.calls().empty()) << driver.calls().front().name;

    // The square moves 40 units right: its old and its new place are repainted and copied,
    // nothing else (y counts up from the window's bottom).
    square->x = 140;
    app.runIteration();
    EXPECT_EQ(driver.count("swapBuffers"), 0);
    std::vector<std::vector<float>> copies;
    for (const auto& call : driver.callsNamed("copySubBuffer")) {
        copies.push_back(call.args);
    }
    ASSERT_FALSE(copies.empty());
    float area = 0;
    bool oldPlace = false;
    bool newPlace = false;
    for (const std::vector<float>& box : copies) {
        area += box[2] * box[3];
        const auto holds = [&box](float x, float y) {
            return box[0] <= x && x + 32 <= box[0] + box[2] && box[1] <= y &&
                   y + 32 <= box[1] + box[3];
        };
        oldPlace = oldPlace || holds(100, 600 - 332);
        newPlace = newPlace || holds(140, 600 - 332);
    }
    EXPECT_TRUE(oldPlace);
    EXPECT_TRUE(newPlace);
    // The two places with a pixel of rounding round each; far from the field's 480 x 540.
    EXPECT_LE(area, 2 * 34 * 34 + 72 * 34);
    driver.clearCalls();
    app.runIteration();
    EXPECT_TRUE(driver.calls().empty());
}

// Where no region copy reaches the window (the driver has none, or the library draws off-screen
// and shows only what a swap hands over), every change is drawn and swapped whole. The trace says
// which renderer draws and how frames go before the first mode's line, and again only when a
// later mode changes it.
TEST(RegionRedraw, WithoutARegionCopyEveryChangeIsShownWholeAndTheTraceSaysHow) {
    TraceCapture trace;
    GLLoop loop(false);
    SDLApplication& app = loop.app;
    RecordingRenderDriver& driver = loop.driver;
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"renderer recording", "frames whole", "mode 800 600"}));
    RefPtr<MovingSquare> square = RefPtr<MovingSquare>::adopt(new MovingSquare());
    app.addDrawHandler(square.get());
    app.addUpdateHandler(square.get());
    for (int i = 0; i < 3; ++i) {
        app.runIteration();
    }
    driver.clearCalls();
    square->x = 140;
    app.runIteration();
    EXPECT_EQ(driver.count("copySubBuffer"), 0);
    EXPECT_EQ(driver.count("swapBuffers"), 1);
    EXPECT_EQ(driver.count("enable scissor"), 0);
    // The field and the square, both drawn.
    EXPECT_EQ(driver.count("quad"), 2);

    app.getGraphics()->setVideoMode(1000, 750);
    driver.setCopySubBuffer(true);
    app.getGraphics()->setVideoMode(1200, 900);
    std::vector<std::string> lines;
    for (const std::string& line : trace.take()) {
        if (line != "frame") {
            lines.push_back(line);
        }
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"mode 1000 750", "frames regions", "mode 1200 900"}));
    app.runIteration();
    driver.clearCalls();
    square->x = 100;
    app.runIteration();
    EXPECT_GT(driver.count("copySubBuffer"), 0);
    EXPECT_EQ(driver.count("swapBuffers"), 0);
}

} // namespace
