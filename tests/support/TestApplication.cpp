/*
 * Builds the real application on fakes and drives it one loop iteration at a time. The queue
 * methods turn test input into SDL events on the scripted queue, and step() lets the application
 * take them before the clock moves. The constructor points XDG_DATA_HOME at a scratch folder and
 * the destructor puts it back, so two of these must be destroyed in the reverse order of their
 * making.
 */
#include "tests/support/TestApplication.h"

#include "core/Precondition.h"
#include "settings/Preferences.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ScratchFile.h"

#include <cstdlib>
#include <string>

namespace {

SDLApplication::Seams seamsOf(TestApplicationParts& parts) {
    SDLApplication::Seams seams;
    seams.clock = &parts.m_fakeClock;
    seams.events = &parts.m_scriptedEvents;
    seams.platform = &parts.m_fakePlatform;
    // Captures parts by reference, which holds because that base is constructed before the
    // application and destroyed after it. The pointer kept in parts is for looking only; nothing
    // here deletes it.
    seams.graphics = [&parts](VideoHost*, const String&, int width, int height, bool) {
        parts.m_recordingGraphics = new RecordingGraphics(width, height);
        return parts.m_recordingGraphics;
    };
    seams.services = false;
    return seams;
}

// SDL button numbers of the one-bit masks.
int buttonOf(int mask) {
    // The masks do not follow the button order: 2 is the right button, SDL's 3, and 4 the middle
    // one, SDL's 2. A combined mask such as 3 gives 0.
    switch (mask) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    case 8:
        return 4;
    case 16:
        return 5;
    default:
        return 0;
    }
}

} // namespace

TestApplication::TestApplication()
    : CountingApplication(seamsOf(*this)), m_data("app"), m_folder(m_data.path() + "/"),
      m_sound(new RecordingSoundPlayer), m_fakeTheme(new FakeTheme) {
    // Checked before the environment is touched: without a folder m_folder would be just "/".
    bloopRequire(!m_data.path().empty(), "cannot make a temporary folder");
    const char* old = std::getenv("XDG_DATA_HOME");
    m_hadDataHome = old != nullptr;
    if (old != nullptr) {
        // Copied, as the pointer from getenv may no longer be good after setenv.
        m_oldDataHome = old;
    }
    setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    setPreferences(new Preferences(this, String(m_folder.c_str())));
}

TestApplication::~TestApplication() {
    if (m_hadDataHome) {
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

void TestApplication::step(uint32_t ms) {
    runIteration();
    // The loop's own sleep is written down, not slept; the step decides how
    // far the clock moves. Nothing is kept of what was drawn.
    m_fakeClock.clearDelays();
    if (m_recordingGraphics != nullptr) {
        m_recordingGraphics->clearCalls();
    }
    m_fakePlatform.clearCalls();
    m_fakeClock.advance(ms);
}

void TestApplication::queueKeyDown(int key, char unicode, int modifiers) {
    // Through uint8_t first, so that a char above 127 is not sign-extended: 0xE9 stays 0x00E9
    // instead of becoming 0xFFE9.
    m_scriptedEvents.push(ScriptedEventSource::keyDown(
        key, modifiers, static_cast<uint16_t>(static_cast<uint8_t>(unicode))));
}

void TestApplication::queueKeyUp(int key, char unicode, int modifiers) {
    m_scriptedEvents.push(ScriptedEventSource::keyUp(
        key, modifiers, static_cast<uint16_t>(static_cast<uint8_t>(unicode))));
}

void TestApplication::queueMouseDown(int buttonMask) {
    m_scriptedEvents.push(ScriptedEventSource::button(true, buttonOf(buttonMask)));
}

void TestApplication::queueMouseUp(int buttonMask) {
    m_scriptedEvents.push(ScriptedEventSource::button(false, buttonOf(buttonMask)));
}

void TestApplication::queueMouseMove(int x, int y, int dx, int dy) {
    m_scriptedEvents.push(ScriptedEventSource::motion(x, y, dx, dy));
}

SoundPlayer* TestApplication::getSoundPlayer() {
    return m_sound.get();
}
