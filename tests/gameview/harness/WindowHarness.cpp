#include "tests/gameview/harness/WindowHarness.h"

#include "app/GameState.h"
#include "app/LoadingActivator.h"
#include "app/ScreenIds.h"
#include "app/UpdateHandler.h"
#include "assets/AssetManager.h"
#include "core/RefPtr.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "game/Game.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/ScreenVisit.h"
#include "graphics/GLGraphics.h"
#include "platform/Allocator.h"
#include "platform/X11Platform.h"
#include "records/HighScoreTable.h"
#include "records/ProfileList.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "shell/Clock.h"
#include "shell/EventSource.h"
#include "shell/SDLApplication.h"
#include "sound/ALSoundPlayer.h"
#include "tests/graphics/WindowReadback.h"
#include "tests/support/ScratchFile.h"
#include "tools/png/PngWriter.h"
#include "ui/MessageDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr auto kWallGuard = std::chrono::seconds(60);

// 16 ms a pass and no sleep, so one script gives the same frames every run.
// A person's run keeps SDL's ticks and sleep.
class HarnessClock : public Clock {
public:
    explicit HarnessClock(bool real) : m_real(real) {}
    uint32_t getTicks() override { return m_real ? m_sdl.getTicks() : m_ticks; }
    // The loader thread works in real time: while a switch loads, the clock
    // stands still, so the passes it takes do not show in the game's times.
    void delay(uint32_t milliseconds) override {
        m_lastStep = 0;
        if (m_real) {
            m_sdl.delay(milliseconds);
        } else if (LoadingActivator::getPending() == nullptr) {
            m_ticks += milliseconds;
            m_lastStep = milliseconds;
        }
    }
    // Back to the clock of the last pass, and on again: a frame drawn in
    // between is of the same moment as the pass's.
    void rewind() { m_ticks -= m_lastStep; }
    void forward() { m_ticks += m_lastStep; }

private:
    bool m_real;
    SdlClock m_sdl;
    uint32_t m_ticks = 0;
    uint32_t m_lastStep = 0;
};

std::string focusLine(const SDL_ActiveEvent& active) {
    std::string parts;
    const auto add = [&parts](const char* name) {
        parts += parts.empty() ? name : std::string("+") + name;
    };
    if ((active.state & SDL_APPINPUTFOCUS) != 0) {
        add("input");
    }
    if ((active.state & SDL_APPMOUSEFOCUS) != 0) {
        add("mouse");
    }
    if ((active.state & SDL_APPACTIVE) != 0) {
        add("active");
    }
    if (parts.empty()) {
        parts = "none";
    }
    return std::string("focus ") + (active.gain != 0 ? "gained " : "lost ") + parts;
}

// SDL's queue, watched: it logs focus events and tells, pass by pass, whether
// a key or focus event could have asked for a pause. What the harness pushes
// sits at the front of the queue (SDL appends the window system's events
// when it is polled), so the first events of a drain are the pushed ones.
class HarnessEvents : public EventSource {
public:
    bool poll(SDL_Event& event) override {
        if (!m_sdl.poll(event)) {
            return false;
        }
        const bool pushed = m_pushedAhead > 0;
        if (pushed) {
            --m_pushedAhead;
        }
        if (event.type == SDL_ACTIVEEVENT) {
            m_focusLog.push_back(focusLine(event.active));
            // Only a focus event the script pushed may pause the game.
            if (pushed) {
                m_pauseAsked = true;
            }
        } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
                   (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_p ||
                    event.key.keysym.sym == SDLK_F10)) {
            // A pause key (F10 pauses a running game to open the menu bar),
            // pushed or typed by a person, is a request. Other
            // keys are not: losing the focus makes SDL release every key it
            // holds as pressed (a lit Num Lock among them) in the same pass.
            m_pauseAsked = true;
        }
        return true;
    }
    int getModState() override { return m_sdl.getModState(); }

    bool push(SDL_Event& event) {
        if (SDL_PushEvent(&event) != 0) {
            return false;
        }
        ++m_pushedAhead;
        return true;
    }
    // The harness itself asks for the next pause (a dialog that pauses).
    void askPause() { m_pauseAsked = true; }
    // Whether this pass's events could have asked for a pause; starts the
    // next pass afresh.
    bool takePauseAsked() {
        const bool asked = m_pauseAsked;
        m_pauseAsked = false;
        return asked;
    }
    const std::vector<std::string>& focusLog() const { return m_focusLog; }

private:
    SdlEventSource m_sdl;
    int m_pushedAhead = 0;
    bool m_pauseAsked = false;
    std::vector<std::string> m_focusLog;
};

// The real application, counting the changes to its handler lists so a test
// can see that a screen started or stopped something. A removal counts only
// when it took an entry off.
class HarnessApplication : public SDLApplication {
public:
    HarnessApplication(char** argv, const Seams& seams)
        : SDLApplication(1, argv, String("Bloopland"), 800, 600, false, seams) {}

    void addDrawHandler(DrawHandler* handler) override {
        SDLApplication::addDrawHandler(handler);
        ++m_changes;
    }
    void removeDrawHandler(DrawHandler* handler) override {
        const int32_t before = getDrawHandlerCount();
        SDLApplication::removeDrawHandler(handler);
        m_changes += getDrawHandlerCount() != before ? 1 : 0;
    }
    void addInputHandler(InputHandler* handler) override {
        SDLApplication::addInputHandler(handler);
        ++m_changes;
    }
    void removeInputHandler(InputHandler* handler) override {
        const int32_t before = getInputHandlerCount();
        SDLApplication::removeInputHandler(handler);
        m_changes += getInputHandlerCount() != before ? 1 : 0;
    }
    void addUpdateHandler(UpdateHandler* handler) override {
        SDLApplication::addUpdateHandler(handler);
        ++m_changes;
    }
    void removeUpdateHandler(UpdateHandler* handler) override {
        const int32_t before = getUpdateHandlerCount();
        SDLApplication::removeUpdateHandler(handler);
        m_changes += getUpdateHandlerCount() != before ? 1 : 0;
    }
    void quit() override {
        m_quitAsked = true;
        SDLApplication::quit();
    }

    uint64_t changes() const { return m_changes; }
    bool quitAsked() const { return m_quitAsked; }

private:
    uint64_t m_changes = 0;
    bool m_quitAsked = false;
};

// Stands where the main menu will: starts the game, and is entered again
// when the game comes back.
class StandInMenu : public GameState {
public:
    StandInMenu(Application* app, GameParams* params)
        : GameState(app, ScreenIds::kMainMenu), m_params(params) {}
    AssetGroup* getAssetGroup() override { return nullptr; }
    void enter(Application*) override { ++m_entries; }
    void leave(Application*) override {}
    int entries() const { return m_entries; }
    void launch() { changeState(ScreenIds::kGame, m_params); }

private:
    GameParams* m_params;
    int m_entries = 0;
};

// Starts the switch from inside the loop, as the menu's Start button would.
class Launcher : public UpdateHandler {
public:
    explicit Launcher(StandInMenu* menu) : m_menu(menu) {}
    void update(Application* app, uint32_t) override {
        app->removeUpdateHandler(this);
        m_menu->launch();
    }

private:
    StandInMenu* m_menu;
};

// Watches the game from inside the loop, after the pass's events: when the
// cannon first became ready, and every pause with what asked for it.
class HarnessTracker : public UpdateHandler {
public:
    HarnessTracker(WindowHarness* harness, HarnessEvents* events)
        : m_harness(harness), m_events(events) {}
    void update(Application* app, uint32_t) override;
    // After the pass: play may have begun in an update handler behind this.
    void afterPass();

    uint32_t m_readyTicks = 0;
    int m_pauses = 0;
    bool m_unasked = false;

private:
    WindowHarness* m_harness;
    HarnessEvents* m_events;
    bool m_wasPaused = false;
    uint32_t m_passTicks = 0;
};

SDL_Event motionEvent(int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    return event;
}

SDL_Event buttonEvent(bool down, uint8_t button, int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string prefix = path.substr(0, i);
            if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

WindowHarnessOptions::WindowHarnessOptions() {
    params.seed = 12345;
    params.difficulty = 0;
}

uint32_t HarnessFrame::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool HarnessFrame::writePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    return ::writePng(path.c_str(), rgba.data(), width, height, width * 4);
}

struct WindowHarness::Impl {
    explicit Impl(const WindowHarnessOptions& options)
        : m_options(options), m_clock(options.realClock) {}

    WindowHarnessOptions m_options;
    HarnessClock m_clock;
    HarnessEvents m_events;
    X11Platform m_platform;
    char m_argv0[16] = "game_harness";
    char* m_argv[2] = {m_argv0, nullptr};
    std::unique_ptr<HarnessApplication> m_app;
    ScratchFolder m_storeFolder{"harness-store"};
    PreferenceDialogFrontEnd m_frontEnd;
    HighScoreTable m_highScores;
    std::unique_ptr<GameplayState> m_screen;
    std::unique_ptr<StandInMenu> m_menu;
    RefPtr<HarnessTracker> m_tracker;
    bool m_started = false;
};

void HarnessTracker::update(Application* app, uint32_t) {
    const bool asked = m_events->takePauseAsked();
    m_passTicks = app->getTicks();
    Game* game = m_harness->game();
    if (game == nullptr) {
        m_wasPaused = false;
        return;
    }
    afterPass();
    const bool paused = m_harness->screen().isPaused();
    if (paused && !m_wasPaused) {
        ++m_pauses;
        if (!asked) {
            m_unasked = true;
        }
    }
    m_wasPaused = paused;
}

void HarnessTracker::afterPass() {
    const Game* game = m_harness->game();
    if (m_readyTicks == 0 && game != nullptr && game->isCannonReady()) {
        m_readyTicks = m_passTicks;
    }
}

WindowHarness::WindowHarness(const WindowHarnessOptions& options) : m_impl(new Impl(options)) {
    // As the program sets it up.
    setUpAllocator();
    Impl& d = *m_impl;
    SDLApplication::Seams seams;
    seams.services = true;
    seams.clock = &d.m_clock;
    seams.events = &d.m_events;
    seams.platform = &d.m_platform;
    d.m_app.reset(new HarnessApplication(d.m_argv, seams));
    // A store of its own, never the player's: the harness takes every background out of it.
    if (!d.m_storeFolder.path().empty()) {
        Preferences* store = new Preferences(d.m_app.get(), d.m_storeFolder.folder());
        d.m_app->setPreferences(store);
        store->init();
    }
    if (Preferences* prefs = d.m_app->getPreferences()) {
        prefs->setFrontEnd(&d.m_frontEnd);
    }

    ProfileList* profiles = ProfileList::instance();
    if (profiles->size() == 0) {
        createDefaultProfiles(*profiles);
    }
    profiles->setCurrentIndex(0);
    if (Preferences* prefs = d.m_app->getPreferences()) {
        prefs->setValue(kPrefMagicChance, 0);
        // The flat blank background shows when no picture is in the rotation.
        std::vector<String> paths;
        for (const auto& entry : prefs->getBackgrounds()) {
            paths.push_back(entry->getPath());
        }
        for (const String& path : paths) {
            prefs->removeBackground(path);
        }
        // Every wall-clock choice (music, background, the faces' generator)
        // reads this one clock, so a run repeats.
        const uint32_t seconds = options.wallSeconds;
        prefs->setSecondsClock([seconds] { return seconds; });
    }

    // As the program entry makes it, with no limit.
    PlayTimeLimit::createInstance(d.m_app.get());
    PlayTimeLimit::instance()->setExpiredText("Last Game");

    d.m_screen.reset(new GameplayState(d.m_app.get()));
    d.m_screen->setHighScores(&d.m_highScores);
    d.m_menu.reset(new StandInMenu(d.m_app.get(), &d.m_options.params));
    d.m_menu->setTransition(ScreenIds::kGame, d.m_screen.get());
    d.m_menu->setTransition(ScreenIds::kMainMenu, d.m_menu.get());
    d.m_screen->setTransition(ScreenIds::kMainMenu, d.m_menu.get());
    // The store keeps the current screen, as the program wires it: the preferences dialog
    // pauses a game it opens over.
    SDLApplication* const app = d.m_app.get();
    const GameState::SwitchListener recordCurrent = [app](GameState* target) {
        if (Preferences* preferences = app->getPreferences()) {
            preferences->setCurrentState(target);
        }
    };
    d.m_screen->setSwitchListener(recordCurrent);
    d.m_menu->setSwitchListener(recordCurrent);

    d.m_tracker = RefPtr<HarnessTracker>::adopt(new HarnessTracker(this, &d.m_events));
    d.m_app->addUpdateHandler(d.m_tracker.get());
    d.m_menu->activate(nullptr, nullptr);
}

WindowHarness::~WindowHarness() {
    Impl& d = *m_impl;
    d.m_app->removeUpdateHandler(d.m_tracker.get());
    // A switch still waiting for its assets must never enter a screen that
    // is about to go; the loader then finishes before any group is deleted.
    if (LoadingActivator* pending = LoadingActivator::getPending()) {
        pending->cancel();
    }
    if (AssetManager* assets = d.m_app->getAssetManager()) {
        assets->shutdown();
    }
    if (Preferences* prefs = d.m_app->getPreferences()) {
        if (prefs->isDialogOpen()) {
            prefs->closeDialog();
        }
    }
    MessageDialog::closeOpenBoxes(d.m_app.get());
    // The game screen leaves by itself when it is still entered.
    d.m_screen.reset();
    d.m_menu.reset();
    if (Preferences* prefs = d.m_app->getPreferences()) {
        prefs->setCurrentState(nullptr);
        prefs->setFrontEnd(nullptr);
    }
    d.m_app.reset();
}

SDLApplication& WindowHarness::app() {
    return *m_impl->m_app;
}

GameplayState& WindowHarness::screen() {
    return *m_impl->m_screen;
}

bool WindowHarness::inGame() const {
    const ScreenVisit* visit = m_impl->m_screen->getVisit();
    return visit != nullptr && visit->isAlive();
}

Game* WindowHarness::game() const {
    return inGame() ? m_impl->m_screen->getGame() : nullptr;
}

void WindowHarness::start() {
    Impl& d = *m_impl;
    if (d.m_started) {
        return;
    }
    d.m_started = true;
    // The stand-in's own switch (its theme group) must be over first: a
    // second switch asked while one loads is ignored.
    runUntil([&d] { return d.m_menu->entries() > 0; }, 10000);
    const RefPtr<Launcher> launcher = RefPtr<Launcher>::adopt(new Launcher(d.m_menu.get()));
    d.m_app->addUpdateHandler(launcher.get());
    step();
}

void WindowHarness::startAnother() {
    Impl& d = *m_impl;
    const RefPtr<Launcher> launcher = RefPtr<Launcher>::adopt(new Launcher(d.m_menu.get()));
    d.m_app->addUpdateHandler(launcher.get());
    step();
}

HighScoreTable& WindowHarness::highScores() {
    return m_impl->m_highScores;
}

void WindowHarness::step() {
    m_impl->m_app->runIteration();
    m_impl->m_tracker->afterPass();
}

bool WindowHarness::runUntil(const std::function<bool()>& done, uint32_t maxMs) {
    const uint32_t start = ticks();
    const auto wallStart = std::chrono::steady_clock::now();
    while (!done()) {
        if (ticks() - start >= maxMs || std::chrono::steady_clock::now() - wallStart > kWallGuard) {
            return done();
        }
        step();
    }
    return true;
}

void WindowHarness::runFor(uint32_t ms) {
    runUntil([] { return false; }, ms);
}

bool WindowHarness::waitReady(uint32_t maxMs) {
    start();
    return runUntil(
        [this] {
            const Game* g = game();
            return g != nullptr && g->isCannonReady();
        },
        maxMs);
}

uint32_t WindowHarness::ticks() {
    return m_impl->m_app->getTicks();
}

uint32_t WindowHarness::readyTicks() const {
    return m_impl->m_tracker->m_readyTicks;
}

void WindowHarness::pushMouseMove(int dx, int dy) {
    int x = 0;
    int y = 0;
    m_impl->m_app->getWarpPoint(x, y);
    SDL_Event event = motionEvent(x + dx, y + dy);
    event.motion.xrel = static_cast<Sint16>(dx);
    event.motion.yrel = static_cast<Sint16>(dy);
    m_impl->m_events.push(event);
}

void WindowHarness::pushMouseAt(int x, int y) {
    SDL_Event event = motionEvent(x, y);
    m_impl->m_events.push(event);
}

void WindowHarness::pushMouseButton(bool down, uint8_t button) {
    int x = 0;
    int y = 0;
    m_impl->m_app->getWarpPoint(x, y);
    SDL_Event event = buttonEvent(down, button, x, y);
    m_impl->m_events.push(event);
}

void WindowHarness::click(uint8_t button) {
    pushMouseButton(true, button);
    step();
    pushMouseButton(false, button);
}

void WindowHarness::pushKey(SDLKey key, bool down, SDLMod modifiers) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    // What the keyboard would give as text: the key's own character, or its
    // control code while Control is held.
    if (key < 128) {
        const bool control = (modifiers & KMOD_CTRL) != 0;
        const bool letter = key >= SDLK_a && key <= SDLK_z;
        event.key.keysym.unicode = static_cast<Uint16>(control && letter ? (key & 0x1F) : key);
    }
    m_impl->m_events.push(event);
}

void WindowHarness::tapKey(SDLKey key, SDLMod modifiers) {
    pushKey(key, true, modifiers);
    step();
    pushKey(key, false, modifiers);
}

void WindowHarness::pushFocus(uint8_t state, bool gained) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = gained ? 1 : 0;
    event.active.state = state;
    m_impl->m_events.push(event);
}

HarnessFrame WindowHarness::grabFrame() {
    m_impl->m_app->requestRedraw();
    step();
    HarnessFrame frame;
    auto* const graphics = dynamic_cast<GLGraphics*>(m_impl->m_app->getGraphics());
    if (graphics == nullptr || !graphics->hasContext()) {
        return frame;
    }
    // The letterboxed area of the back buffer, through whichever driver draws.
    const PixelBox viewport = graphics->getViewportBox();
    const int w = viewport.width;
    const int h = viewport.height;
    if (w <= 0 || h <= 0) {
        return frame;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    graphics->getDriver()->readPixels(viewport.x, viewport.y, w, h, pixels.data());
    // The driver's rows run bottom up, as GL's do.
    frame.width = w;
    frame.height = h;
    frame.rgba.resize(pixels.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::memcpy(&frame.rgba[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(h - 1 - y) * row], row);
    }
    return frame;
}

HarnessFrame WindowHarness::shownFrame() {
    HarnessFrame frame;
    const auto* gl = dynamic_cast<GLGraphics*>(m_impl->m_app->getGraphics());
    if (gl == nullptr) {
        return frame;
    }
    const int w = gl->getWindowWidth();
    const int h = gl->getWindowHeight();
    const std::vector<uint32_t> rgb = readWindowPixels(w, h);
    if (rgb.empty()) {
        return frame;
    }
    frame.width = w;
    frame.height = h;
    frame.rgba.resize(rgb.size() * 4);
    for (size_t i = 0; i < rgb.size(); ++i) {
        frame.rgba[i * 4] = static_cast<uint8_t>(rgb[i] >> 16);
        frame.rgba[i * 4 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
        frame.rgba[i * 4 + 2] = static_cast<uint8_t>(rgb[i]);
        frame.rgba[i * 4 + 3] = 255;
    }
    return frame;
}

HarnessFrame WindowHarness::wholeReference() {
    BoardView* view = inGame() ? m_impl->m_screen->getBoardView() : nullptr;
    if (view != nullptr) {
        view->setPictureUse(false);
    }
    m_impl->m_clock.rewind();
    m_impl->m_app->redrawWhole();
    m_impl->m_clock.forward();
    if (view != nullptr) {
        view->setPictureUse(true);
    }
    return shownFrame();
}

long WindowHarness::differingPixels(const HarnessFrame& a, const HarnessFrame& b) {
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    long count = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        count += (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
                  a.rgba[i + 2] != b.rgba[i + 2])
                     ? 1
                     : 0;
    }
    return count;
}

std::string WindowHarness::outputDir(const std::string& folder) {
    const char* base = std::getenv("BLOOP_TEST_OUTPUT");
    std::string dir = base != nullptr && base[0] != '\0' ? base : "build/test-output";
    if (dir.back() != '/') {
        dir += '/';
    }
    dir += folder + "/";
    makeDirs(dir.substr(0, dir.size() - 1));
    return dir;
}

std::string WindowHarness::screenshot(const std::string& name, const std::string& folder) {
    const std::string path = outputDir(folder) + name;
    if (!grabFrame().writePng(path)) {
        std::printf("screenshot %s failed\n", path.c_str());
        return "";
    }
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
    return path;
}

void WindowHarness::openPreferences() {
    if (Preferences* prefs = m_impl->m_app->getPreferences()) {
        m_impl->m_events.askPause();
        prefs->openDialog();
    }
}

void WindowHarness::openPreferencesAtTab(const std::string& caption) {
    if (Preferences* prefs = m_impl->m_app->getPreferences()) {
        m_impl->m_events.askPause();
        prefs->openDialogAtTab(String(caption.c_str()));
    }
}

bool WindowHarness::preferencesOpen() const {
    const Preferences* prefs = m_impl->m_app->getPreferences();
    return prefs != nullptr && prefs->isDialogOpen();
}

void WindowHarness::clickAt(int x, int y) {
    // The move and both button events go into one drain, ahead of the window system's events:
    // a real motion polled between them (the compatibility layer warps the hidden pointer back
    // when a capture ends) would take the hover off the target before the press.
    SDL_Event event = motionEvent(x, y);
    m_impl->m_events.push(event);
    for (const bool down : {true, false}) {
        event = buttonEvent(down, SDL_BUTTON_LEFT, x, y);
        m_impl->m_events.push(event);
    }
    for (int i = 0; i < 3; ++i) {
        step();
    }
}

bool WindowHarness::musicPaused() const {
    const ALSoundPlayer* player = dynamic_cast<ALSoundPlayer*>(m_impl->m_app->getSoundPlayer());
    return player != nullptr && player->isMusicPaused();
}

bool WindowHarness::returnedToMenu() const {
    return m_impl->m_menu->entries() > 1;
}

int WindowHarness::menuEntries() const {
    return m_impl->m_menu->entries();
}

const std::vector<std::string>& WindowHarness::focusLog() const {
    return m_impl->m_events.focusLog();
}

bool WindowHarness::pausedByFocusLoss() const {
    return m_impl->m_tracker->m_unasked;
}

int WindowHarness::pauseCount() const {
    return m_impl->m_tracker->m_pauses;
}

bool WindowHarness::quitRequested() const {
    return m_impl->m_app->quitAsked();
}

size_t WindowHarness::drawHandlerCount() const {
    return static_cast<size_t>(m_impl->m_app->getDrawHandlerCount());
}

size_t WindowHarness::inputHandlerCount() const {
    return static_cast<size_t>(m_impl->m_app->getInputHandlerCount());
}

size_t WindowHarness::updateHandlerCount() const {
    return static_cast<size_t>(m_impl->m_app->getUpdateHandlerCount());
}

uint64_t WindowHarness::handlerListChanges() const {
    return m_impl->m_app->changes();
}
