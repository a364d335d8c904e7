#pragma once
// The journey map between Journey levels: the map picture centred in the
// 800 x 600 logical space, the legs travelled so far drawn over it (the
// route picture cut to each leg's rectangle) and the newest leg glowing:
// hidden in the first second, shown in the second, and so on, steady from
// 7 s on. It draws, swallows all input and times itself; the first key or
// button release, or the first update after 10 s, closes it and the host
// goes on to the next level.
//
// The game screen holds the map it shows; leaving the screen takes it down
// without going on. Either way it leaves the application's three lists once
// and at most once. The application and host are not owned; the pictures
// are held. Leg rectangles are in map-picture units.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

#include <cstdint>

class GameHost;

class MapDisplay : public DrawHandler, public InputHandler, public UpdateHandler {
public:
    static constexpr int32_t kLegCount = 5;
    static constexpr uint32_t kCloseMs = 10000;
    static constexpr uint32_t kSteadyGlowMs = 7000;
    static const Rect kLegRects[kLegCount];

    // legs: 1..5.
    MapDisplay(Application* app, int32_t legs, GameHost* host, Image* map, Image* lines,
               Image* glow);

    // Joins the draw, input and update lists, in that order.
    void show();
    // Leaves the three lists and goes on to the next level; only the first
    // call does anything.
    void close();
    // Leaves the three lists without going on (the screen is left).
    void takeDown();
    bool isShown() const { return m_shown; }
    bool isClosed() const { return m_closed; }

    // Whether the newest leg glows at this elapsed time.
    static bool glowShownAt(uint32_t elapsed);
    // Where the map's top-left corner lands on a logical space of width x
    // height.
    static void cornerFor(int32_t width, int32_t height, int32_t mapWidth, int32_t mapHeight,
                          int32_t& x, int32_t& y);
    int32_t getLegs() const { return m_legs; }
    uint32_t getElapsed() const { return m_elapsed; }

    bool draw(Application* app, Graphics* graphics) override;
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int buttonMask, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    void update(Application* app, uint32_t milliseconds) override;

private:
    void leaveLists();

    Application* m_app;
    GameHost* m_host;
    uint32_t m_elapsed = 0;
    int32_t m_legs;
    RefPtr<Image> m_map;
    RefPtr<Image> m_lines;
    RefPtr<Image> m_glow;
    bool m_shown = false;
    bool m_closed = false;
};
