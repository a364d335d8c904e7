// The main loop: redraw on demand, the draw pass, update timing, frame
// pacing and the frame-time monitor, with an injected clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/Preferences.h"
#include "tests/support/AppHarness.h"
#include "tests/support/BlankScreen.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/UpdatePassChecks.h"
#include "ui/ProgramTrace.h"

namespace {

// The first iteration draws without being asked, and the other 99 find nothing to redraw, so one
// clear and one present stand for the whole run.
TEST(ApplicationLoop, AnIdleLoopDrawsOnce) {
    AppHarness h;
    h.iterate(100);
    EXPECT_EQ(h.graphics->count("clear"), 1);
    EXPECT_EQ(h.graphics->count("present"), 1);

    // The counts run on from the first frame: the expose adds one present, and the four iterations
    // after it add none.
    h.events.push(ScriptedEventSource::expose());
    h.iterate(5);
    EXPECT_EQ(h.graphics->count("present"), 2);
}

TEST(ApplicationLoop, RequestsFromDrawingAreDroppedAndFromUpdatesHonoured) {
    AppHarness h;
    Log log;
    RefPtr<LoggingDraw> draw = make<LoggingDraw>(log, "d");
    // If a request made while drawing were kept, this handler would ask for another frame in every
    // frame, and the three iterations would present three times.
    draw->onDraw = [](Application* app) { app->requestRedraw(); };
    h.app->addDrawHandler(draw.get());
    h.iterate(3);
    EXPECT_EQ(h.graphics->count("present"), 1);

    RefPtr<LoggingUpdate> update = make<LoggingUpdate>(log, "u");
    int calls = 0;
    // The update runs once an iteration and asks for a redraw on its second call only. The present
    // is then expected in that same iteration, which holds only if updates run before the draw
    // pass.
    update->onUpdate = [&calls](Application* app) {
        if (++calls == 2) {
            app->requestRedraw();
        }
    };
    h.app->addUpdateHandler(update.get());
    // Drops the present of the first part, so the counts below start from zero.
    h.graphics->clearCalls();
    h.iterate();
    EXPECT_EQ(h.graphics->count("present"), 0);
    h.iterate();
    EXPECT_EQ(h.graphics->count("present"), 1);
}

TEST(ApplicationLoop, QuitFinishesTheIteration) {
    AppHarness h;
    Log log;
    RefPtr<LoggingUpdate> update = make<LoggingUpdate>(log, "u");
    h.app->addUpdateHandler(update.get());
    // Quit is queued before the loop starts, so run() makes a single iteration. The update, the
    // present and the 16 ms sleep checked below must all still happen after the quit event has
    // been read.
    h.events.push(ScriptedEventSource::quit());
    h.events.push(ScriptedEventSource::expose());
    h.app->run();
    EXPECT_EQ(log, (Log{"u 0"}));
    EXPECT_EQ(h.graphics->count("present"), 1);
    EXPECT_EQ(h.clock.delays(), (std::vector<uint32_t>{16}));
}

TEST(ApplicationLoop, SleepsForTheRestOfTheFrameAndNeverCatchesUp) {
    const struct {
        uint32_t workMs;
        // The sleep is what the work leaves of a 16 ms frame: 5 ms of work leaves 11, and 15
        // leaves 1. At 16 ms or more nothing is left, and delay is not called at all, not even
        // with zero.
        std::vector<uint32_t> delays;
    } cases[] = {{0, {16}}, {5, {11}}, {15, {1}}, {16, {}}, {40, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMs);
        AppHarness h;
        Log log;
        RefPtr<LoggingUpdate> work = make<LoggingUpdate>(log, "w");
        FakeClock& clock = h.clock;
        const uint32_t ms = c.workMs;
        // Moving the fake clock inside an update makes the loop see that much work in the frame
        // without any real waiting.
        work->onUpdate = [&clock, ms](Application*) { clock.advance(ms); };
        h.app->addUpdateHandler(work.get());
        h.iterate();
        EXPECT_EQ(h.clock.delays(), c.delays);
    }
}

TEST(ApplicationLoop, FrameRateSetsTheFrameTimeAndIgnoresNonPositiveRates) {
    const struct {
        int fps;
        // The frame time is 1000 / fps in whole milliseconds, rounded down: 1000 / 60 gives 16 and
        // 1000 / 7 gives 142. The 33 of the last two rows is not computed from their rates but
        // left over from 30 fps.
        uint32_t frameMs;
    } cases[] = {{30, 33}, {60, 16}, {1000, 1}, {7, 142}, {0, 33}, {-5, 33}};
    AppHarness h;
    // One application, in order: the ignored rates keep the previous time.
    h.app->setFrameRate(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        // The row before the zero rate leaves 142 ms, so the known 33 is set again first;
        // otherwise the ignored rate would rightly keep 142 and the row would fail.
        if (c.fps <= 0) {
            h.app->setFrameRate(30);
        }
        h.app->setFrameRate(c.fps);
        EXPECT_EQ(h.app->getFrameMs(), c.frameMs);
    }
}

TEST(ApplicationLoop, DrawPassSlicesDepthNewestInFrontAndStopsAtACover) {
    AppHarness h;
    Log log;
    RefPtr<LoggingDraw> back = make<LoggingDraw>(log, "back");
    RefPtr<LoggingDraw> middle = make<LoggingDraw>(log, "middle");
    RefPtr<LoggingDraw> front = make<LoggingDraw>(log, "front");
    // The order of adding is the order of depth: the handler added last lies in front and is drawn
    // first.
    h.app->addDrawHandler(back.get());
    h.app->addDrawHandler(middle.get());
    h.app->addDrawHandler(front.get());
    h.iterate();
    EXPECT_EQ(log, (Log{"front draw", "middle draw", "back draw"}));
    // Each of the three handlers gets a third of the depth range. The scale is 1/3 for all, and
    // the offset goes back by a third each time: 0, -1/3, -2/3. The identity before each translate
    // keeps one handler's slice from adding to the next one's.
    EXPECT_EQ(h.graphics->calls(),
              (std::vector<std::string>{"clear", "push", "identity", "translate 0 0 -0",
                                        "scale 1 1 0.333333", "identity", "translate 0 0 -0.333333",
                                        "scale 1 1 0.333333", "identity", "translate 0 0 -0.666667",
                                        "scale 1 1 0.333333", "pop", "present"}));

    log.clear();
    // A covering handler is still drawn itself; only those behind it are left out, so "back" is
    // missing below.
    middle->covers = true;
    h.app->requestRedraw();
    h.iterate();
    EXPECT_EQ(log, (Log{"front draw", "middle draw"}));
}

TEST(ApplicationLoop, AHandlerMayRemoveTheNextOneWhileDrawing) {
    AppHarness h;
    Log log;
    RefPtr<LoggingDraw> back = make<LoggingDraw>(log, "back");
    LoggingDraw* next = new LoggingDraw(log, "next");
    RefPtr<LoggingDraw> front = make<LoggingDraw>(log, "front");
    h.app->addDrawHandler(back.get());
    h.app->addDrawHandler(next);
    // Gives up the test's own reference, leaving the application's as the one that keeps the
    // handler alive. Its removal in the middle of the pass would then destroy it before its turn,
    // unless the pass holds a reference of its own.
    next->release();
    h.app->addDrawHandler(front.get());
    front->onDraw = [next](Application* app) { app->removeDrawHandler(next); };
    h.iterate();

    // The pass walks its own snapshot: the removed handler still draws this
    // frame, and the scale follows the live list's length.
    EXPECT_EQ(log, (Log{"front draw", "next draw", "back draw"}));
    const std::vector<std::string> scales = h.graphics->callsStartingWith("scale");
    // The first scale is set before front draws, with three handlers on the list: 1/3. Front then
    // removes one, so the two that follow are scaled by 1/2.
    EXPECT_EQ(scales,
              (std::vector<std::string>{"scale 1 1 0.333333", "scale 1 1 0.5", "scale 1 1 0.5"}));

    log.clear();
    h.app->requestRedraw();
    h.iterate();
    EXPECT_EQ(log, (Log{"front draw", "back draw"}));
}

TEST(ApplicationLoop, UpdatesGetTheTimeSinceTheyWereAdded) {
    const struct {
        uint32_t added;
        uint32_t pass;
        // The elapsed time is an unsigned 32-bit difference, so it survives the tick counter's
        // wrap: from 0xFFFFFFF0 there are 16 ticks to zero and 16 more to 0x10, 32 in all.
        const char* expected;
    } cases[] = {{1000, 1250, "u 250"}, {0xFFFFFFF0u, 0x10, "u 32"}, {7, 7, "u 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        AppHarness h;
        Log log;
        RefPtr<LoggingUpdate> update = make<LoggingUpdate>(log, "u");
        // The time must be set before the handler is added, because adding is what records its
        // starting tick.
        h.clock.setTicks(c.added);
        h.app->addUpdateHandler(update.get());
        h.clock.setTicks(c.pass);
        h.iterate();
        EXPECT_EQ(log, (Log{c.expected}));
    }
}

TEST(ApplicationLoop, UpdateListChangesDuringAPass) {
    AppHarness h;
    Log log;
    RefPtr<LoggingUpdate> first = make<LoggingUpdate>(log, "first");
    RefPtr<LoggingUpdate> second = make<LoggingUpdate>(log, "second");
    RefPtr<LoggingUpdate> late = make<LoggingUpdate>(log, "late");
    first->onUpdate = [&](Application* app) {
        app->removeUpdateHandler(second.get());
        app->addUpdateHandler(late.get());
        first->onUpdate = nullptr;
    };
    h.app->addUpdateHandler(first.get());
    h.app->addUpdateHandler(second.get());

    h.iterate();
    // Unlike the draw pass, a handler removed before its turn is skipped at once, and one added
    // during the pass waits for the next.
    EXPECT_EQ(log, (Log{"first 0"}));
    log.clear();
    h.iterate();
    EXPECT_EQ(log, (Log{"first 0", "late 0"}));
}

TEST(ApplicationLoop, PlayHandlersStandStillWhilePlayIsHeld) {
    AppHarness h;
    Log log;
    const RefPtr<LoggingUpdate> wall = make<LoggingUpdate>(log, "wall");
    const RefPtr<LoggingUpdate> shot = make<LoggingUpdate>(log, "shot");
    const RefPtr<LoggingUpdate> late = make<LoggingUpdate>(log, "late");
    const RefPtr<LoggingUpdate> gone = make<LoggingUpdate>(log, "gone");
    h.clock.setTicks(1000);
    h.app->addUpdateHandler(wall.get());
    h.app->addPlayUpdateHandler(shot.get());
    h.app->addPlayUpdateHandler(gone.get());
    h.clock.setTicks(1100);
    h.iterate();
    EXPECT_EQ(log, (Log{"wall 100", "shot 100", "gone 100"}));

    h.app->holdPlay(true);
    // Holding twice is deliberate: holds do not add up, and the single holdPlay(false) further
    // down must be enough to let play go on.
    h.app->holdPlay(true);
    EXPECT_EQ(h.app->getPlayTicks(), 1100u);
    h.clock.setTicks(1200);
    // Added while held: it starts when play does. Taken off while held: it
    // never runs again.
    h.app->addPlayUpdateHandler(late.get());
    h.app->removeUpdateHandler(gone.get());
    EXPECT_FALSE(gone->isAttached());
    log.clear();
    h.clock.setTicks(6100);
    h.iterate();
    EXPECT_EQ(log, (Log{"wall 5100"})) << "a held handler is not run";
    EXPECT_EQ(h.app->getPlayTicks(), 1100u);
    EXPECT_TRUE(late->isAttached());
    // Wall, shot and late. The held handlers keep their places and are only passed over, while
    // gone has really left.
    EXPECT_EQ(h.app->getUpdateHandlerCount(), 3) << "still on the list";

    h.app->holdPlay(false);
    log.clear();
    h.clock.setTicks(6150);
    h.iterate();
    // Play time stopped at 1100 and went on at tick 6100, so at 6150 it reads 1150. Shot was added
    // at play time 1000 and gets 150; late was added during the hold, at play time 1100, and gets
    // 50. Wall follows the clock itself: 6150 - 1000.
    EXPECT_EQ(log, (Log{"wall 5150", "shot 150", "late 50"}))
        << "the five held seconds never reach the play handlers";
    EXPECT_EQ(h.app->getPlayTicks(), 1150u);
    h.app->holdPlay(false);
    EXPECT_EQ(h.app->getPlayTicks(), 1150u) << "a second let-go changes nothing";

    // A play handler that takes itself off goes as any other.
    shot->onUpdate = [&](Application* app) { app->removeUpdateHandler(shot.get()); };
    log.clear();
    h.iterate(2);
    // The clock does not move between the two iterations, so a handler still on the list would log
    // the same line twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "shot 150"), 1);
    EXPECT_FALSE(shot->isAttached());
}

TEST(ApplicationLoop, AHandlerAddedTwiceRunsTwiceAndOneRemoveClearsBoth) {
    AppHarness h;
    Log log;
    RefPtr<LoggingUpdate> update = make<LoggingUpdate>(log, "u");
    h.app->addUpdateHandler(update.get());
    h.clock.advance(10);
    h.app->addUpdateHandler(update.get());
    // One reference is the test's own, and each of the two list entries holds another.
    EXPECT_EQ(update->getRefCount(), 3);
    h.iterate();
    // Each entry keeps its own starting tick: the first was added 10 ms before the second.
    EXPECT_EQ(log, (Log{"u 10", "u 0"}));

    h.app->removeUpdateHandler(update.get());
    EXPECT_FALSE(update->isAttached());
    EXPECT_EQ(update->getRefCount(), 1);
    log.clear();
    h.iterate();
    EXPECT_TRUE(log.empty());
}

// Runs iterations that each take ms (clock time passed inside the loop).
void runSlow(AppHarness& h, uint32_t ms, int iterations) {
    Log log;
    RefPtr<LoggingUpdate> work = make<LoggingUpdate>(log, "w");
    FakeClock& clock = h.clock;
    work->onUpdate = [&clock, ms](Application*) { clock.advance(ms); };
    h.app->addUpdateHandler(work.get());
    h.iterate(iterations);
    // The handler writes to this function's log, so it must be off the list before returning. Left
    // on, it would also add its time to the next call's frames. The application's frame-time
    // monitor carries on between calls, so a streak can span several of them.
    h.app->removeUpdateHandler(work.get());
}

int alerts(const FakePlatform& platform) {
    // The platform records the title ahead of the message, so matching the start of the call
    // counts alerts whatever their text.
    return static_cast<int>(platform.callsStartingWith("alert Performance Warning").size());
}

TEST(ApplicationLoop, ElevenSlowFramesInARowShowThePerformanceAlertOnce) {
    AppHarness h;
    h.app->captureMouse(true);
    h.platform.clearCalls();
    // 67 ms is 14.9 frames a second, just too slow. Ten such frames are still tolerated; the
    // eleventh, in the next call, raises the alert.
    runSlow(h, 67, 10);
    EXPECT_EQ(alerts(h.platform), 0);
    runSlow(h, 67, 1);
    ASSERT_EQ(alerts(h.platform), 1);
    // The alert is shown with the cursor free, and the capture comes back.
    const std::vector<std::string>& calls = h.platform.calls();
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "showCursor");
    EXPECT_EQ(calls[1].rfind("alert Performance Warning: It looks like your computer", 0), 0u);
    EXPECT_NE(calls[1].find("please report it to the Bloopland developers."), std::string::npos);
    EXPECT_EQ(calls[2], "warp 400 277");
    EXPECT_EQ(calls[3], "hideCursor");
    EXPECT_FALSE(h.app->isMonitorEnabled());

    // Never re-armed.
    runSlow(h, 150, 50);
    EXPECT_EQ(alerts(h.platform), 1);
}

TEST(ApplicationLoop, AFastEnoughMeanResetsTheStreak) {
    AppHarness h;
    // A mean of 66 ms is 15.15 frames a second: fast enough.
    runSlow(h, 66, 100);
    EXPECT_EQ(alerts(h.platform), 0);

    AppHarness broken;
    runSlow(broken, 67, 10);
    // One fast frame pulls the mean under the limit: 671 ms over eleven frames is 61. That ends
    // the streak at ten, and the ten stalls that follow are again one short of the eleven needed.
    runSlow(broken, 1, 1);
    runSlow(broken, 500, 10);
    EXPECT_EQ(alerts(broken.platform), 0);
    EXPECT_TRUE(broken.app->isMonitorEnabled());
}

TEST(ApplicationLoop, OneLongStallCountsAsTwoHundredMilliseconds) {
    AppHarness h;
    // Unclamped, ten seconds would hold the mean above 400 ms for the next
    // twenty frames and raise the alert; clamped, the mean is fast again
    // after four.
    runSlow(h, 10000, 1);
    // Twenty frames leave room for a full streak of eleven, so a mean that stayed high would show
    // up as an alert.
    runSlow(h, 0, 20);
    EXPECT_EQ(alerts(h.platform), 0);
}

// The headless application that screen tests run on keeps the loop's timing.
TEST(TestApplication, UpdatePassTiming) {
    TestApplication app;
    expectUpdatePassTiming(app);
}

// A renderer that notes, each time a picture reaches the window, the trace lines written by then.
class TraceAtPresent : public RecordingGraphics {
public:
    TraceAtPresent(int width, int height, TraceCapture& trace, Log& seen)
        : RecordingGraphics(width, height), m_trace(trace), m_seen(seen) {}
    void present() override {
        RecordingGraphics::present();
        // Lines taken here were written before this picture was shown, so they go ahead of its
        // "(shown)" mark; whatever is traced afterwards lands behind it.
        for (const std::string& line : m_trace.take()) {
            m_seen.push_back(line);
        }
        m_seen.push_back("(shown)");
    }

private:
    TraceCapture& m_trace;
    Log& m_seen;
};

// A script takes its picture of a screen on that screen's "present" line, so the line may only
// come once the picture is in the window, never while it is still being drawn.
TEST(ApplicationLoop, AScreensPresentLineFollowsThePictureThatShowsIt) {
    // The trace and the log are declared before the harness, so they are destroyed after it: the
    // renderer made below keeps references to both.
    TraceCapture trace;
    Log seen;
    ScratchFolder folder;
    AppHarness h(false, [&](VideoHost*, const String&, int width, int height, bool) {
        return new TraceAtPresent(width, height, trace, seen);
    });
    h.app->setPreferences(new Preferences(h.app.get(), folder.folder()));
    BlankScreen menu(h.app.get(), 2);
    h.app->getPreferences()->setCurrentState(&menu);
    RefPtr<ScreenTraceWatcher> watcher = RefPtr<ScreenTraceWatcher>::adopt(new ScreenTraceWatcher);
    h.app->addUpdateHandler(watcher.get());
    h.iterate(2);
    h.app->requestRedraw();
    h.iterate();
    // Lines traced after the last present have no later present to collect them, so the final
    // "frame" is picked up here.
    for (const std::string& line : trace.take()) {
        seen.push_back(line);
    }
    // "present 2" comes once, behind the first picture. The redraw of the same screen adds a
    // "frame" but no second "present 2".
    const Log expected{"enter 2", "(shown)", "present 2", "frame", "(shown)", "frame"};
    // Only the tail is compared, so lines from the setup may come before it. The min keeps the
    // start iterator inside the log when fewer lines than expected were seen; the test then fails
    // on the comparison.
    EXPECT_EQ(Log(seen.end() - std::min(seen.size(), expected.size()), seen.end()), expected);
    watcher->stop(h.app.get());
}

} // namespace
