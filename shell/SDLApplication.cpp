#include "shell/SDLApplication.h"

#include <SDL.h>
#include <cstdlib>

#include "app/AppMenuBar.h"
#include "app/InputHandler.h"
#include "app/KeyCodes.h"
#include "app/LoadingActivator.h"
#include "app/UpdateHandler.h"
#include "assets/AppIcon.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "core/Precondition.h"
#include "graphics/GLGraphics.h"
#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/X11Platform.h"
#include "settings/Preferences.h"
#include "shell/AppServices.h"
#include "shell/Clock.h"
#include "shell/FilePanels.h"
#include "shell/FrameTimeMonitor.h"
#include "shell/HandlerLists.h"
#include "shell/MenuBarOverlay.h"
#include "shell/OverlayMenuBar.h"
#include "shell/ResourceFolder.h"
#include "shell/WindowPlacement.h"
#include "sound/SoundPlayer.h"
#include "ui/ProgramTrace.h"

namespace {

// The pointer is held a little above the centre: the cannon sits low and the
// player's hand rests there.
constexpr float kWarpHeightFactor = 1.08f;

} // namespace

SDLApplication::SDLApplication(int argc, char** argv, const String& title, int logicalWidth,
                               int logicalHeight, bool fullScreen)
    : m_fullScreen(fullScreen), m_redraws(logicalWidth, logicalHeight),
      m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {
    m_ownedClock.reset(new SdlClock());
    m_ownedEvents.reset(new SdlEventSource());
    m_ownedPlatform.reset(new X11Platform());
    Seams seams;
    seams.clock = m_ownedClock.get();
    seams.events = m_ownedEvents.get();
    seams.platform = m_ownedPlatform.get();
    seams.services = true;
    construct(argc, argv, title, seams);
}

SDLApplication::SDLApplication(int argc, char** argv, const String& title, int logicalWidth,
                               int logicalHeight, bool fullScreen, const Seams& seams)
    : m_fullScreen(fullScreen), m_redraws(logicalWidth, logicalHeight),
      m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {
    construct(argc, argv, title, seams);
}

void SDLApplication::construct(int argc, char** argv, const String& title, const Seams& seams) {
    static_assert(SDLK_LAST <= kKeySymbols, "every key symbol has its press modifiers kept");
    m_pressModifiers.fill(-1);
    // 1. members
    bloopRequire(seams.clock != nullptr && seams.events != nullptr && seams.platform != nullptr,
                 "SDLApplication: clock, event source and platform are required");
    m_clock = seams.clock;
    m_events = seams.events;
    m_platform = seams.platform;
    m_window.reset(new WindowPlacement(*this, *m_platform));
    m_files.reset(new FilePanels(*this, *m_platform));
    platformPreInit();
    installPlatform(m_platform);

    // 2. resource folder
    m_resourceDir = findResourceFolder(argc, argv);

    // 3. SDL itself; video comes with the renderer, sound is OpenAL. Without
    // the parachute a crash reaches the sanitizers and the debugger, while
    // SIGINT and SIGTERM still arrive as quit events (the program takes
    // them over, with SIGHUP, in platform/QuitSignals).
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        preconditionFailed(SDL_GetError());
    }
    std::atexit(SDL_Quit);

    // 4. key events carry their character
    SDL_EnableUNICODE(1);

    // 5. asset manager; the window's icon comes from its package, as SDL takes an icon only
    // before the first mode is set
    if (seams.services) {
        m_assetManager.reset(makeAssetManager(m_resourceDir));
        readAppIcon(m_assetManager.get(), m_windowIcon);
    }

    // 6. title
    setTitle(title);

    // 7. a minimal menu bar, until the first screen installs its own; the
    // in-window bar draws nothing until the renderer exists
    m_menuOverlay = RefPtr<MenuBarOverlay>::adopt(new MenuBarOverlay(this));
    setMenuBar(makeMinimalMenuBar(*this).get());

    // 8. renderer and window
    if (seams.graphics) {
        m_graphics.reset(
            seams.graphics(this, m_resourceDir, m_logicalWidth, m_logicalHeight, m_fullScreen));
    } else {
        m_graphics.reset(new GLGraphics(m_resourceDir, m_logicalWidth, m_logicalHeight,
                                        m_fullScreen, nullptr, this));
    }

    // 9. sound player; music tracks are members of the package
    if (seams.services) {
        m_soundPlayer.reset(makeSoundPlayer(m_assetManager.get()));
    }

    // 10. platform start-up hook
    m_platform->startup();

    if (seams.services) {
        // 11. file loaders by extension
        registerLoaders(*m_assetManager, m_graphics.get(), m_soundPlayer.get());
        // 12. the default theme, with its loading-screen images
        setTheme(RefPtr<Theme>::adopt(new Theme(m_assetManager.get(), "default")).get());
        // 13. the settings store, read from its file and applied
        Preferences* const preferences = new Preferences(this);
        setPreferences(preferences);
        preferences->init();
    }
}

SDLApplication::~SDLApplication() {
    if (m_assetManager != nullptr) {
        m_assetManager->shutdown();
    }
    m_theme = nullptr;
    m_presses.clear();
    m_handlers.clear();
    if (m_mouseCaptured) {
        captureMouse(false);
    }
    // The overlay's font belongs to the renderer, so it goes first.
    m_menuOverlay = nullptr;
    m_files->dropOverlay();
    m_menuBar = nullptr;
    m_preferences.reset();
    m_soundPlayer.reset();
    m_assetManager.reset();
    m_graphics.reset();
    if (getInstalledPlatform() == m_platform) {
        installPlatform(nullptr);
    }
}

// ---- the loop --------------------------------------------------------------------------------

void SDLApplication::run() {
    m_running = true;
    while (m_running) {
        runIteration();
    }
}

void SDLApplication::runIteration() {
    const uint32_t t0 = getTicks();
    if (m_assetManager != nullptr) {
        m_assetManager->pump();
    }
    if (m_soundPlayer != nullptr) {
        m_soundPlayer->update();
    }
    pollEvents();
    m_platform->frame();
    runUpdates();
    if ((m_redrawRequested || m_regionRequested || m_changedRequested) && m_graphics) {
        drawFrame();
    }
    if (m_pointerMoved) {
        // Told once the frame its input asked for is on screen.
        m_pointerMoved = false;
        ProgramTrace::writeAt("pointer", m_pointerX, m_pointerY);
    }
    const uint32_t elapsed = getTicks() - t0;
    if (m_monitor.isEnabled()) {
        monitorFrameTime(elapsed);
    }
    if (elapsed < m_frameMs) {
        m_clock->delay(m_frameMs - elapsed);
    }
}

void SDLApplication::quit() {
    m_running = false;
}

void SDLApplication::hide() {
    m_platform->hideApplication();
}

void SDLApplication::hideOthers() {
    m_platform->hideOtherApplications();
}

void SDLApplication::pollEvents() {
    // The whole drain counts as polling: a size change asked for by any
    // handler or menu command waits until the queue is empty, so no restart
    // of the video can drop the events behind it.
    m_polling = true;
    SDL_Event event;
    while (m_events->poll(event)) {
        handleEvent(event);
    }
    m_polling = false;
    // SIGTERM, SIGINT and SIGHUP end the loop as a closed window does.
    if (quitRequested()) {
        quit();
    }
    applyPendingResize();
    m_window->placePending();
}

void SDLApplication::applyPendingResize() {
    if (!m_resizePending) {
        return;
    }
    m_resizePending = false;
    applyVideoMode(static_cast<int>(m_pendingSize.x), static_cast<int>(m_pendingSize.y));
}

void SDLApplication::applyVideoMode(int width, int height) {
    if (m_graphics) {
        if (m_fullScreen) {
            m_graphics->setVideoMode(-1, -1);
        } else {
            m_graphics->setVideoMode(width, height);
        }
    }
    requestRedraw();
}

void SDLApplication::runUpdates() {
    m_handlers.runUpdates(this, getTicks());
}

void SDLApplication::drawFrame() {
    bool whole = m_redrawRequested;
    if (!m_redraws.plan(*this, *m_graphics, m_changedRequested, whole)) {
        // Nothing differs from what the window shows.
        m_changedRequested = false;
        return;
    }
    const bool region = !whole && m_graphics->clearRegions(m_redraws.regions());
    if (!region) {
        m_graphics->clear();
    }
    paintFrame(m_graphics.get());
    m_graphics->present();
    // Scripts that read the window wait for a picture shown after what they
    // asked for.
    ProgramTrace::frameShown();
    // A request made by a draw handler is dropped: drawing must not keep the
    // loop drawing.
    m_redrawRequested = false;
    m_regionRequested = false;
    m_changedRequested = false;
    m_redraws.regions().clear();
}

void SDLApplication::paintFrame(Graphics* target) {
    m_handlers.drawAll(this, target);
    if (m_menuOverlay && menuBarLive()) {
        m_menuOverlay->draw(target);
    }
}

void SDLApplication::redrawWhole() {
    if (!m_graphics) {
        return;
    }
    // Whatever was asked for and not drawn yet is drawn with it.
    m_redrawRequested = true;
    drawFrame();
}

void SDLApplication::monitorFrameTime(uint32_t elapsed) {
    if (!m_monitor.add(elapsed)) {
        return;
    }
    captureMouse(false);
    m_platform->alert(FrameTimeMonitor::kWarningTitle, FrameTimeMonitor::kWarningText);
    captureMouse(true);
    m_monitor.disable();
}

// ---- handler lists ---------------------------------------------------------------------------

void SDLApplication::addDrawHandler(DrawHandler* handler) {
    bloopRequire(handler != nullptr, "addDrawHandler: null handler");
    m_handlers.addDraw(handler);
}

void SDLApplication::removeDrawHandler(DrawHandler* handler) {
    m_handlers.removeDraw(handler);
}

void SDLApplication::addInputHandler(InputHandler* handler) {
    bloopRequire(handler != nullptr, "addInputHandler: null handler");
    m_handlers.addInput(handler);
    m_inputChanged = true;
}

void SDLApplication::removeInputHandler(InputHandler* handler) {
    m_handlers.removeInput(handler);
    m_inputChanged = true;
}

bool SDLApplication::isDialogShown() {
    return m_handlers.anyDialog();
}

void SDLApplication::addUpdateHandler(UpdateHandler* handler) {
    bloopRequire(handler != nullptr, "addUpdateHandler: null handler");
    m_handlers.addUpdate(handler, getTicks());
}

void SDLApplication::removeUpdateHandler(UpdateHandler* handler) {
    m_handlers.removeUpdate(handler);
}

void SDLApplication::addPlayUpdateHandler(UpdateHandler* handler) {
    bloopRequire(handler != nullptr, "addPlayUpdateHandler: null handler");
    m_handlers.addUpdate(handler, getTicks(), true);
}

void SDLApplication::holdPlay(bool held) {
    m_handlers.holdPlay(held, getTicks());
}

uint32_t SDLApplication::getPlayTicks() {
    return m_handlers.playTicks(getTicks());
}

void SDLApplication::requestRedraw() {
    if (!m_takingRegionRequest) {
        m_redrawRequested = true;
    }
}

void SDLApplication::requestRegionRedraw(const Rect& logicalRect) {
    m_redraws.regions().add(logicalRect);
    m_regionRequested = true;
    // Passed on as a plain request as well, so that a subclass that watches
    // requests (a test counting them) sees this one too.
    m_takingRegionRequest = true;
    requestRedraw();
    m_takingRegionRequest = false;
}

void SDLApplication::requestChangedRedraw() {
    m_changedRequested = true;
    // Passed on as a plain request too, as a region request is.
    m_takingRegionRequest = true;
    requestRedraw();
    m_takingRegionRequest = false;
}

// ---- services --------------------------------------------------------------------------------

void SDLApplication::setTheme(Theme* theme) {
    bloopRequire(theme != nullptr, "setTheme: null theme");
    m_theme = theme;
}

void SDLApplication::getWarpPoint(int& x, int& y) const {
    const float s = m_graphics ? m_graphics->getScale() : 1.0f;
    const float fx = static_cast<float>(m_logicalWidth / 2) / s;
    const float fy = static_cast<float>(m_logicalHeight / 2) / (s * kWarpHeightFactor);
    x = static_cast<uint16_t>(static_cast<int>(fx));
    y = static_cast<uint16_t>(static_cast<int>(fy));
}

void SDLApplication::warpToWarpPoint() {
    int x = 0;
    int y = 0;
    getWarpPoint(x, y);
    m_platform->warpMouse(x, y);
    m_pointerKnown = true;
    m_pointerAtX = x;
    m_pointerAtY = y;
}

void SDLApplication::holdPointer() {
    // The pointer goes to the warp point before the grab: grabbing with the
    // pointer outside the window makes the server pull it to the nearest
    // edge first, a motion the cannon would take as a turn.
    warpToWarpPoint();
    m_platform->hideCursor();
}

void SDLApplication::captureMouse(bool capture) {
    m_captureCount += capture ? 1 : -1;
    const bool captured = m_captureCount > 0;
    if (captured == m_mouseCaptured) {
        return;
    }
    m_mouseCaptured = captured;
    if (captured) {
        holdPointer();
    } else {
        m_platform->showCursor();
    }
}

uint32_t SDLApplication::getTicks() {
    return m_clock->getTicks();
}

void SDLApplication::setTitle(const String& title) {
    m_title = title;
    m_platform->setTitle(title);
}

void SDLApplication::setFrameRate(int fps) {
    if (fps <= 0) {
        return;
    }
    m_frameMs = static_cast<uint32_t>(1000.0f / static_cast<float>(fps));
}

String SDLApplication::getResourcePath(const String& name) {
    return m_resourceDir + name;
}

String SDLApplication::getExtension(const String& path) {
    return ::getExtension(path);
}

// ---- file panels -----------------------------------------------------------------------------

void SDLApplication::showOpenDialog(const String& message, const String& types,
                                    FileSelectHandler* handler) {
    m_files->open(false, message, types, handler, "showOpenDialog: a file panel is already open");
}

void SDLApplication::showSaveDialog(const String& message, const String& type,
                                    FileSelectHandler* handler) {
    m_files->open(true, message, type, handler, "showSaveDialog: a file panel is already open");
}

void SDLApplication::completeFileDialog(void* context, bool ok, const String& path) {
    FilePanels::complete(static_cast<SDLApplication*>(context)->m_files.get(), ok, path);
}

bool SDLApplication::isFileDialogOpen() const {
    return m_files->isOpen();
}

// ---- menu bar and settings -------------------------------------------------------------------

void SDLApplication::setMenuBar(AppMenuBar* bar) {
    // Taken before the old bar is let go: the new one may be the old one.
    const RefPtr<AppMenuBar> keep(bar);
    m_menuBar = bar;
    if (m_menuOverlay) {
        m_menuOverlay->setBar(bar);
    }
}

AppMenuBar* SDLApplication::createMenuBar() {
    return new OverlayMenuBar();
}

bool SDLApplication::isMenuBarInert() const {
    return m_mouseCaptured || m_files->isOpen() || LoadingActivator::getPending() != nullptr;
}

void SDLApplication::freePointerForMenuBar() {
    // Only the held pointer stands between F10 and the bar. The handlers are
    // told what a lost focus tells them: a running game pauses and lets the
    // pointer go, so the bar opens over the paused game. A handler that keeps
    // the pointer keeps the bar shut.
    if (!m_menuOverlay || !m_mouseCaptured || m_files->isOpen() ||
        LoadingActivator::getPending() != nullptr) {
        return;
    }
    dispatchFocusChanged(false);
}

bool SDLApplication::menuBarLive() {
    if (!m_menuOverlay) {
        return false;
    }
    if (isMenuBarInert()) {
        m_menuOverlay->dismiss();
        return false;
    }
    return true;
}

void SDLApplication::setPreferences(Preferences* preferences) {
    if (preferences != m_preferences.get()) {
        m_preferences.reset(preferences);
    }
}

// ---- window ----------------------------------------------------------------------------------

Vector3 SDLApplication::getWindowPosition() {
    return m_window->position();
}

void SDLApplication::getViewportSize(float& width, float& height) {
    width = 0.0f;
    height = 0.0f;
    if (m_graphics) {
        m_graphics->getViewportSize(width, height);
    }
}

void SDLApplication::setWindowPosition(const Vector3& position) {
    m_window->setPosition(position);
}

void SDLApplication::setWindowSize(const Vector3& size) {
    int width = static_cast<int>(size.x);
    int height = static_cast<int>(size.y);
    if (!m_fullScreen) {
        m_window->fitSize(width, height);
    }
    if (m_polling) {
        m_resizePending = true;
        m_pendingSize = Vector3(static_cast<float>(width), static_cast<float>(height), 0.0f);
        return;
    }
    applyVideoMode(width, height);
}

void SDLApplication::resetWindowSize() {
    m_window->setPresetSize(kSmallWindow);
}

void SDLApplication::resetMedWindowSize() {
    m_window->setPresetSize(kMediumWindow);
}

void SDLApplication::resetLargeWindowSize() {
    m_window->setPresetSize(kLargeWindow);
}

void SDLApplication::setFullScreenWindowSize() {
    m_fullScreen = true;
    setWindowSize(Vector3(-1.0f, -1.0f, 0.0f));
}

void SDLApplication::prepareVideoMode(bool fullScreen, bool restart, int& width, int& height) {
    m_window->prepareMode(fullScreen, restart, width, height);
}

void SDLApplication::rendererChosen(const char* name) {
    if (m_renderer == name) {
        return;
    }
    m_renderer = name;
    ProgramTrace::write((String("renderer ") + name).c_str());
}

void SDLApplication::presentWayChosen(const char* way) {
    if (m_presentWay == way) {
        return;
    }
    m_presentWay = way;
    ProgramTrace::write((String("frames ") + way).c_str());
}

void SDLApplication::videoModeSet(bool fullScreen, int width, int height) {
    ProgramTrace::writeAt("mode", width, height);
    const bool newWindow = m_window->modeSet(fullScreen, width, height);
    m_redraws.windowChanged(width, height);
    // Each video start puts the video driver's own handler of a lost display
    // in place, which ends the process without a word.
    m_window->watchDisplay();
    // SDL drops the title and the cursor state with a re-created window, and
    // rewrites the size hints at every mode.
    m_platform->setTitle(m_title);
    if (newWindow && !m_windowIcon.empty()) {
        m_platform->setWindowIcon(m_windowIcon.width, m_windowIcon.height,
                                  m_windowIcon.pixels.data());
    }
    m_window->placeAfterMode(fullScreen, newWindow, width, height);
    if (m_mouseCaptured) {
        holdPointer();
    }
}
