// The journey map between Journey levels: where it is drawn, which legs
// show and when the newest glows, what closes it, and that it leaves the
// application's lists once, going on to the next level only when it closes.

#include "gameview/MapDisplay.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/FakeImage.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shown MapDisplay with the sizes the application's lists had before it. The application and the
// host are declared before the display, so they are destroyed after it and its pointers to them
// stay good for its whole life.
struct MapWorld {
    explicit MapWorld(int32_t legs, int mapWidth = 450, int mapHeight = 400)
        : map(RefPtr<FakeImage>::adopt(new FakeImage(mapWidth, mapHeight))),
          lines(RefPtr<FakeImage>::adopt(new FakeImage(mapWidth, mapHeight))),
          glow(RefPtr<FakeImage>::adopt(new FakeImage(mapWidth, mapHeight))) {
        // The counts are taken before the display exists; taken after show they would already
        // include it, and onLists could not hold.
        draws = app.getDrawHandlerCount();
        inputs = app.getInputHandlerCount();
        updates = app.getUpdateHandlerCount();
        display = RefPtr<MapDisplay>::adopt(
            new MapDisplay(&app, legs, &host, map.get(), lines.get(), glow.get()));
        display->show();
    }
    // Demands exactly one more handler on each of the three lists, so being registered twice fails
    // just as being absent does. A display on some of the lists makes both this and offLists
    // false.
    bool onLists() const {
        return app.getDrawHandlerCount() == draws + 1 && app.getInputHandlerCount() == inputs + 1 &&
               app.getUpdateHandlerCount() == updates + 1;
    }
    bool offLists() const {
        return app.getDrawHandlerCount() == draws && app.getInputHandlerCount() == inputs &&
               app.getUpdateHandlerCount() == updates;
    }
    // Advances the display's clock by elapsed, which on a fresh display is also the total time
    // shown. The recorder is emptied before the draw, so the result holds this one frame.
    std::vector<DrawCall> drawAt(uint32_t elapsed) {
        display->update(&app, elapsed);
        graphics.forget();
        display->draw(&app, &graphics);
        return graphics.draws();
    }

    TestApplication app;
    RecordingGameHost host;
    RefPtr<FakeImage> map, lines, glow;
    RefPtr<MapDisplay> display;
    ArgGraphics graphics;
    int32_t draws = 0, inputs = 0, updates = 0;
};

} // namespace

TEST(JourneyMap, WhatIsDrawnAndWhen) {
    struct Case {
        const char* name;
        int32_t legs;
        uint32_t elapsed;
        bool glow;
    };
    // The glow is off at 0 and 500 ms, on at 1500, off at 2500 and 6500, and then stays on from
    // 7000 onwards. All times are below the 10 s limit, so the map is still open when it is drawn.
    const Case cases[] = {
        {"the first second, leg 1", 1, 0, false},
        {"half a second", 1, 500, false},
        {"the second second", 1, 1500, true},
        {"the third", 2, 2500, false},
        {"6.5 s", 3, 6500, false},
        {"7 s", 4, 7000, true},
        {"7.5 s, steady", 5, 7500, true},
        {"8.2 s, steady", 5, 8200, true},
        {"9.9 s", 2, 9900, true},
    };
    for (const Case& c : cases) {
        // The display adds up its time, so each case needs a new one to be drawn at the stated
        // moment.
        MapWorld world(c.legs);
        EXPECT_EQ(MapDisplay::glowShownAt(c.elapsed), c.glow) << c.name;
        const std::vector<DrawCall> draws = world.drawAt(c.elapsed);
        // The map first, at the centred corner; then per leg the glow (the
        // newest only) under the lines.
        ASSERT_FALSE(draws.empty()) << c.name;
        EXPECT_EQ(draws[0].image, world.map.get()) << c.name;
        // The lines image is drawn once per leg, so 3 legs give 3 draws of it, while the glow
        // image appears at most once however many legs show.
        EXPECT_EQ(world.graphics.drawsOf(world.lines.get()).size(), static_cast<size_t>(c.legs))
            << c.name;
        EXPECT_EQ(world.graphics.drawsOf(world.glow.get()).size(), c.glow ? 1u : 0u) << c.name;
        if (c.glow) {
            // The newest leg is drawn last, which makes its glow the last draw but one and its
            // lines the last. The other order would put the glow over the lines.
            EXPECT_EQ(draws[draws.size() - 2].image, world.glow.get()) << c.name;
            EXPECT_EQ(draws.back().image, world.lines.get()) << c.name;
        }
        // The last clip is the newest leg's rectangle moved by the corner
        // (175, 100) of a 450 x 400 map.
        const Rect& leg = MapDisplay::kLegRects[c.legs - 1];
        EXPECT_EQ(world.graphics.lastClip().x1, leg.x1 + 175.0f) << c.name;
        EXPECT_EQ(world.graphics.lastClip().y1, leg.y1 + 100.0f) << c.name;
        EXPECT_EQ(world.graphics.lastClip().x2, leg.x2 + 175.0f) << c.name;
        EXPECT_EQ(world.graphics.lastClip().y2, leg.y2 + 100.0f) << c.name;
        // Drawing the map, even at 9.9 s, must not start the next level.
        EXPECT_EQ(world.host.nextLevelCalls(), 0) << c.name;
    }
}

TEST(JourneyMap, AnOddWidthIsHalvedBeforeTheSubtraction) {
    struct Case {
        int32_t width, height, mapWidth, mapHeight, x, y;
    };
    // Each size is halved in whole numbers first: 800 / 2 - 451 / 2 = 400 - 225 = 175. Subtracting
    // first would give 349 / 2 = 174 and move the map by one unit.
    const Case cases[] = {
        {800, 600, 451, 400, 175, 100},
        {800, 600, 450, 401, 175, 100},
        {800, 600, 800, 600, 0, 0},
        {801, 601, 451, 401, 175, 100},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a corner that cornerFor failed to write would show up.
        int32_t x = -1;
        int32_t y = -1;
        MapDisplay::cornerFor(c.width, c.height, c.mapWidth, c.mapHeight, x, y);
        EXPECT_EQ(x, c.x) << c.mapWidth;
        EXPECT_EQ(y, c.y) << c.mapHeight;
    }
}

TEST(JourneyMap, ReleasesAndTheTimeOutCloseItOncePressesNever) {
    enum Event { kKeyDown, kKeyUp, kButtonDown, kButtonUp, kMove, kUpdate10000, kUpdate10001 };
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool closed;
    };
    // The limit itself does not close the map: 10000 ms leaves it open and 10001 closes it. The
    // last two cases give two reasons to close in a row, and the second must not go on to a
    // further level.
    const Case cases[] = {
        {"a key press", {kKeyDown}, false},
        {"a button press and motion", {kButtonDown, kMove}, false},
        {"a key release", {kKeyDown, kKeyUp}, true},
        {"a button release", {kButtonUp}, true},
        {"10 s", {kUpdate10000}, false},
        {"just past 10 s", {kUpdate10001}, true},
        {"a release and the time-out in one pass", {kButtonUp, kUpdate10001}, true},
        {"two releases", {kKeyUp, kButtonUp}, true},
    };
    for (const Case& c : cases) {
        MapWorld world(3);
        ASSERT_TRUE(world.onLists()) << c.name;
        for (const Event event : c.events) {
            // Starts as true because update returns nothing to check; the input cases overwrite it
            // with the handler's answer.
            bool consumed = true;
            switch (event) {
            case kKeyDown:
                consumed = world.display->keyDown(&world.app, 'a', 'a', 0);
                break;
            case kKeyUp:
                consumed = world.display->keyUp(&world.app, 'a', 'a', 0);
                break;
            case kButtonDown:
                consumed = world.display->mouseDown(&world.app, 1, 0);
                break;
            case kButtonUp:
                // Button 4 is released without a press before it, and this closes the map too.
                consumed = world.display->mouseUp(&world.app, 4, 0);
                break;
            case kMove:
                consumed = world.display->mouseMove(&world.app, 10, 10, 3, 0);
                break;
            case kUpdate10000:
                world.display->update(&world.app, 10000);
                break;
            case kUpdate10001:
                world.display->update(&world.app, 10001);
                break;
            }
            EXPECT_TRUE(consumed) << c.name << ": nothing behind the map sees it";
        }
        // One call even where two events would each have closed the map, since a second call would
        // skip a level.
        EXPECT_EQ(world.host.nextLevelCalls(), c.closed ? 1 : 0) << c.name;
        EXPECT_EQ(world.display->isClosed(), c.closed) << c.name;
        EXPECT_EQ(world.offLists(), c.closed) << c.name;
        // Taken down afterwards (the screen is left): off the lists, never
        // on to a level.
        world.display->takeDown();
        EXPECT_TRUE(world.offLists()) << c.name;
        // Closing after takeDown must do nothing: a map that was still open stays at 0 calls, and
        // one that had closed stays at 1.
        world.display->close();
        EXPECT_EQ(world.host.nextLevelCalls(), c.closed ? 1 : 0) << c.name;
    }
}

TEST(JourneyMap, ItRunsOnTheApplicationsClock) {
    MapWorld world(1);
    // The bound of 600 steps of 20 ms is 12 s, beyond the 10 s limit, so a map that never closes
    // ends the loop and fails below instead of hanging.
    for (int i = 0; i < 600 && !world.display->isClosed(); ++i) {
        world.app.step(20);
    }
    EXPECT_TRUE(world.display->isClosed());
    // The map closes on the first step past the limit. Steps of 20 ms reach 10000 exactly, which
    // is not enough, and the next one closes it at 10020, the upper bound allowed here.
    EXPECT_GT(world.display->getElapsed(), MapDisplay::kCloseMs);
    EXPECT_LE(world.display->getElapsed(), MapDisplay::kCloseMs + 20);
    EXPECT_EQ(world.host.nextLevelCalls(), 1);
    EXPECT_TRUE(world.offLists());
}
