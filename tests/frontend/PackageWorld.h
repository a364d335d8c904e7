#pragma once
// The front end's dialogs over the game's own package, without a window: the
// real SDLApplication with its asset manager, loader thread, theme and
// settings store, reading the package of the build's Resources folder, and
// the real renderer with the real "VeraBd.ttf" drawing into the recording
// driver. The clock, the event queue and the platform are fakes; the sound
// player is a recording one. The theme's dialog pictures (the kit group) are
// loaded.
//
// Input helpers dispatch at once in one loop iteration, in logical units
// (the window is 800 x 600, so pixels and units agree).

#include <memory>

#include "graphics/GLGraphics.h"
#include "shell/SDLApplication.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingRenderDriver.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ScriptedEventSource.h"

class BWControl;

class PackageWorld {
public:
    PackageWorld();
    ~PackageWorld();
    PackageWorld(const PackageWorld&) = delete;
    PackageWorld& operator=(const PackageWorld&) = delete;

    SDLApplication* app() { return m_app.get(); }
    GLGraphics* graphics() { return m_graphics; }
    RecordingRenderDriver& driver() { return m_driver; }
    RecordingSoundPlayer& sound() { return m_sound; }
    FakePlatform& platform() { return m_platform; }

    void move(int x, int y);
    // Down and up of the left button, each in its own iteration.
    void click();
    // Moves to the middle of the control, then clicks.
    void clickOn(const BWControl& control);
    void key(int sym);
    // Redraw requests since the last reset.
    int redraws() const { return m_app->redraws(); }
    void resetRedraws() { m_app->resetRequests(); }

private:
    void dispatch();

    FakeClock m_clock;
    ScriptedEventSource m_events;
    FakePlatform m_platform;
    RecordingRenderDriver m_driver;
    RecordingSoundPlayer m_sound;
    GLGraphics* m_graphics = nullptr;
    std::unique_ptr<CountingApplication> m_app;
};
