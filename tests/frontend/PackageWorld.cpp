/*
 * Wires a real application to scripted input and fake devices, then loads the widget pictures
 * before a test begins. Each input helper queues an event and runs one loop iteration, so its
 * effects can be checked when the call returns.
 */
#include "tests/frontend/PackageWorld.h"

#include "app/ScreenIds.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "ui/BWControl.h"

namespace {

// The theme group of the widget kit's pictures, the dialogs' frames among them.
constexpr int kKitGroup = ScreenIds::kMainMenu;

} // namespace

PackageWorld::PackageWorld() {
    SDLApplication::Seams seams;
    seams.clock = &m_clock;
    seams.events = &m_events;
    seams.platform = &m_platform;
    seams.services = true;
    seams.graphics = [this](VideoHost* host, const String& resourceDir, int width, int height,
                            bool fullScreen) {
        m_graphics = new GLGraphics(resourceDir, width, height, fullScreen, &m_driver, host);
        return m_graphics;
    };
    m_app.reset(new CountingApplication(seams));
    m_app->standInSoundPlayer(&m_sound);
    AssetManager* const assets = m_app->getAssetManager();
    AssetGroup* const kit = m_app->getTheme()->getGroup(kKitGroup);
    assets->loadGroupAsync(kit, nullptr);
    assets->waitForGroup(kit);
    // One pass runs before the counter is cleared, so redraw requests made during start-up don't
    // count towards a test's total.
    m_app->runIteration();
    m_app->resetRequests();
}

// Members die in reverse order of declaration: m_app goes first, while the fakes it was given
// pointers to still exist.
PackageWorld::~PackageWorld() = default;

void PackageWorld::dispatch() {
    m_events.endDrain();
    m_app->runIteration();
}

void PackageWorld::move(int x, int y) {
    m_events.push(ScriptedEventSource::motion(x, y));
    dispatch();
}

void PackageWorld::click() {
    m_events.push(ScriptedEventSource::button(true, 1));
    dispatch();
    m_events.push(ScriptedEventSource::button(false, 1));
    dispatch();
}

void PackageWorld::clickOn(const BWControl& control) {
    // Position refers to the anchor point, so subtracting the anchor gives the top left corner.
    // The middle is cut to whole units: left 10 and width 25 give x 22.
    const Vector3 topLeft = control.getPosition() - control.getAnchor();
    move(static_cast<int>(topLeft.x + control.getWidth() / 2),
         static_cast<int>(topLeft.y + control.getHeight() / 2));
    click();
}

void PackageWorld::key(int sym) {
    m_events.push(ScriptedEventSource::keyDown(sym));
    dispatch();
    m_events.push(ScriptedEventSource::keyUp(sym));
    dispatch();
}
