#pragma once
// A headless application for the game's tests, tools and benchmarks: the
// real SDLApplication, with its own handler lists and loop iteration, over a
// virtual clock, a scripted event queue, a fake platform and a renderer that
// draws nothing. step() delivers the queued input and runs one update pass
// at the same clock value, as one main-loop iteration does, then moves the
// clock on. No window, no GL, no audio device.
//
// It owns a recording sound player, stand-in sounds for every theme slot (a
// real theme needs the asset package), a settings store in a folder of the
// test's scratch (also XDG_DATA_HOME while the application lives), and it counts
// redraw requests as a CountingApplication does; the handler lists' lengths
// come from the application.

#include "tests/support/CountingApplication.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/ScriptedEventSource.h"

#include <cstdint>
#include <memory>
#include <string>

class FakeTheme;
class RecordingGraphics;
class RecordingSoundPlayer;

// The fakes the application runs on; a base so that they exist before it.
struct TestApplicationParts {
    FakeClock m_fakeClock;
    ScriptedEventSource m_scriptedEvents;
    FakePlatform m_fakePlatform;
    RecordingGraphics* m_recordingGraphics = nullptr;
};

class TestApplication : private TestApplicationParts, public CountingApplication {
public:
    TestApplication();
    ~TestApplication() override;
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    // Queued input, then the update pass, both at the current clock; then
    // the clock moves on by ms.
    void step(uint32_t ms);
    void setTicks(uint32_t ticks) { m_fakeClock.setTicks(ticks); }

    // Input for the next step, dispatched by the application as SDL events.
    void queueKeyDown(int key, char unicode = 0, int modifiers = 0);
    void queueKeyUp(int key, char unicode = 0, int modifiers = 0);
    // buttonMask: 1 left, 2 right, 4 middle, 8 wheel up, 16 wheel down.
    void queueMouseDown(int buttonMask);
    void queueMouseUp(int buttonMask);
    void queueMouseMove(int x, int y, int dx, int dy);

    RecordingSoundPlayer* getRecordingSoundPlayer() { return m_sound.get(); }
    // Its file panels are the fake's own: the test finishes them.
    FakePlatform& getFakePlatform() { return m_fakePlatform; }
    // Stand-in sounds for every theme slot; games are pointed at them with
    // Game::setSoundLookup, as there is no real theme here.
    FakeTheme* getFakeTheme() { return m_fakeTheme.get(); }
    int32_t getRedrawRequests() const { return redraws(); }
    // The temporary folder, ending in "/".
    const std::string& getDataFolder() const { return m_folder; }

    SoundPlayer* getSoundPlayer() override;

private:
    // In the test's scratch, emptied by the next run, rather than in /tmp: a
    // death test's child builds the application again and dies without taking
    // it down.
    ScratchFolder m_data;
    std::string m_folder;
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
    std::unique_ptr<RecordingSoundPlayer> m_sound;
    std::unique_ptr<FakeTheme> m_fakeTheme;
};
