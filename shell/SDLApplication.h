#pragma once

// The Application of the game, on SDL 1.2, OpenGL and the platform layer. One
// exists per run, built by the program entry on the main thread.
//
// The main loop is event-driven: each iteration delivers finished asset
// loads, services music streaming, drains the event queue into the input
// handlers, runs the update handlers, draws only when a redraw was asked for,
// and sleeps for the rest of the frame time (16 ms unless set). A pass that
// draws nothing makes no GL call and allocates nothing, so an idle screen
// costs next to nothing. When only regions were asked for, the renderer is
// asked to repaint just their boxes (Graphics::clearRegions) and every draw
// handler runs cut to them; otherwise the whole picture is drawn.
//
// Changed redraws: when something asked to redraw what changed
// (requestChangedRedraw), or while the renderer keeps a picture, the draw
// handlers first draw the frame on a sketch (RegionRedraws), and the frame
// then repaints only the boxes that differ; a pass where nothing differs
// draws nothing.
//
// Owns the renderer, sound player, asset manager and settings store; every
// handler in its lists is held by reference count. It is also the renderer's
// VideoHost: after each video mode it puts back the window state SDL loses
// (title, hidden cursor and grab, size hints, position). Where the window
// stands and which size it takes is WindowPlacement's.
//
// The menu bar is drawn inside the window (MenuBarOverlay): offered input
// after the hot keys and before the handlers, drawn after the draw pass.
// A button's release belongs to whoever took its press (PressOwners): when
// that was the menu bar it goes there, and when the handler that took it
// has left the list since (a box that closed on the press) it goes nowhere.
// A press lands on what lies under the pointer: handlers that came or were
// uncovered since the last motion are first told where it stands. A
// file panel (FilePanels) is the platform's, or else the game's own
// in-window chooser, behind which a DialogOverlayHandler dims the picture
// and takes all input. A run of slow passes warns the player once
// (FrameTimeMonitor).
//
// A test builds it through the Seams constructor, with a fake clock, a
// scripted event source, a renderer of its choice and a fake platform
// (none of them owned), and without the asset, sound, theme and settings
// services unless it asks for them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/Application.h"
#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "graphics/Rect.h"
#include "graphics/VideoHost.h"
#include "shell/EventSource.h"
#include "shell/FrameTimeMonitor.h"
#include "shell/HandlerLists.h"
#include "shell/PressOwners.h"
#include "shell/RegionRedraws.h"

class Clock;
class FilePanels;
class DrawHandler;
class MenuBarOverlay;
class InputHandler;
class Platform;
class UpdateHandler;
class FileSelectHandler;
class WindowPlacement;

class SDLApplication : public Application, public VideoHost, private FramePainter {
public:
    // Makes the renderer; the host is the application itself.
    using GraphicsFactory =
        std::function<Graphics*(VideoHost* host, const String& resourceDir, int logicalWidth,
                                int logicalHeight, bool fullScreen)>;

    struct Seams {
        Clock* clock = nullptr;
        EventSource* events = nullptr;
        // Null: the real GLGraphics.
        GraphicsFactory graphics;
        Platform* platform = nullptr;
        // Build the asset manager, sound player, loaders, theme and settings.
        bool services = false;
    };

    SDLApplication(int argc, char** argv, const String& title, int logicalWidth, int logicalHeight,
                   bool fullScreen);
    SDLApplication(int argc, char** argv, const String& title, int logicalWidth, int logicalHeight,
                   bool fullScreen, const Seams& seams);
    ~SDLApplication() override;

    SDLApplication(const SDLApplication&) = delete;
    SDLApplication& operator=(const SDLApplication&) = delete;

    void run() override;
    void quit() override;
    void hide() override;
    void hideOthers() override;

    void addDrawHandler(DrawHandler* handler) override;
    void removeDrawHandler(DrawHandler* handler) override;
    void addInputHandler(InputHandler* handler) override;
    void removeInputHandler(InputHandler* handler) override;
    bool isDialogShown() override;
    void addUpdateHandler(UpdateHandler* handler) override;
    void removeUpdateHandler(UpdateHandler* handler) override;
    void addPlayUpdateHandler(UpdateHandler* handler) override;
    void holdPlay(bool held) override;
    uint32_t getPlayTicks() override;
    bool isPlayHeld() const { return m_handlers.isPlayHeld(); }

    void requestRedraw() override;
    void requestRegionRedraw(const Rect& logicalRect) override;
    void requestChangedRedraw() override;

    Graphics* getGraphics() override { return m_graphics.get(); }
    SoundPlayer* getSoundPlayer() override { return m_soundPlayer.get(); }
    AssetManager* getAssetManager() override { return m_assetManager.get(); }
    Theme* getTheme() override { return m_theme.get(); }
    void setTheme(Theme* theme) override;

    void captureMouse(bool capture) override;
    uint32_t getTicks() override;
    void setTitle(const String& title) override;
    void setFrameRate(int fps) override;
    String getResourcePath(const String& name) override;
    String getExtension(const String& path) override;

    void showOpenDialog(const String& message, const String& types,
                        FileSelectHandler* handler) override;
    void showSaveDialog(const String& message, const String& type,
                        FileSelectHandler* handler) override;

    AppMenuBar* getMenuBar() override { return m_menuBar.get(); }
    void setMenuBar(AppMenuBar* bar) override;
    AppMenuBar* createMenuBar() override;

    Preferences* getPreferences() override { return m_preferences.get(); }
    void setPreferences(Preferences* preferences) override;

    bool isFullScreen() override { return m_fullScreen; }
    // Asks the platform while a window is up; while none is (a mode change
    // under way, a mode that failed, the display gone) it answers the
    // windowed place last known and asks nothing of the display.
    Vector3 getWindowPosition() override;
    void getViewportSize(float& width, float& height) override;
    void setFullScreenFlag(bool fullScreen) override { m_fullScreen = fullScreen; }
    void setWindowPosition(const Vector3& position) override;
    void setWindowSize(const Vector3& size) override;
    void resetWindowSize() override;
    void resetMedWindowSize() override;
    void resetLargeWindowSize() override;
    void setFullScreenWindowSize() override;

    // VideoHost
    void prepareVideoMode(bool fullScreen, bool restart, int& width, int& height) override;
    void videoModeSet(bool fullScreen, int width, int height) override;
    // Writes "renderer NAME" to the program trace when the renderer differs from the last one
    // written.
    void rendererChosen(const char* name) override;
    // Writes "frames WAY" to the program trace when the way differs from the last one written.
    void presentWayChosen(const char* way) override;
    // The theme's application picture, read from the package before the window opens.
    const WindowIcon* getWindowIcon() const override { return &m_windowIcon; }

    // One iteration of the main loop, as run() repeats it; for tests.
    void runIteration();
    // Draws and shows the whole picture at once, as a pass asked for a whole
    // redraw would, without the rest of a pass (no events, no updates); for
    // tests that compare a frame with a whole one of the same moment.
    void redrawWhole();
    // Where the pointer is held while captured, in window pixels.
    void getWarpPoint(int& x, int& y) const;
    bool isRunning() const { return m_running; }
    // Entries on each handler list (a handler added twice stands twice);
    // for tests and tools that check what a screen starts and stops.
    int32_t getDrawHandlerCount() const { return m_handlers.drawCount(); }
    int32_t getInputHandlerCount() const { return m_handlers.inputCount(); }
    int32_t getUpdateHandlerCount() const { return m_handlers.updateCount(); }
    bool isMouseCaptured() const { return m_mouseCaptured; }
    // The captures asked for minus the releases: 1 while one screen holds
    // the pointer.
    int32_t getCaptureCount() const { return m_captureCount; }
    uint32_t getFrameMs() const { return m_frameMs; }
    bool isMonitorEnabled() const { return m_monitor.isEnabled(); }
    // The completion of a file panel; context is the application.
    static void completeFileDialog(void* context, bool ok, const String& path);
    // The in-window menu bar; null before the constructor's menu step.
    MenuBarOverlay* getMenuOverlay() const { return m_menuOverlay.get(); }
    // Hidden and deaf while the mouse is captured, a file panel is open or a
    // screen switch waits for its assets.
    bool isMenuBarInert() const;
    bool isFileDialogOpen() const;

private:
    void construct(int argc, char** argv, const String& title, const Seams& seams);
    // Whether the menu bar may take the event; dismisses it when inert.
    bool menuBarLive();
    // F10 while the pointer is held: asks the handlers to let it go.
    void freePointerForMenuBar();

    void pollEvents();
    void handleEvent(const SDL_Event& event);
    // The modifiers a key's release is handed: those its press carried.
    int releaseModifiers(int key, int modifiers);
    // A pointer motion, unless it is the warp's own.
    void takeMotion(const SDL_MouseMotionEvent& motion);
    void applyPendingResize();
    void runUpdates();
    // The pass's frame: sketched when asked for, then whole or in boxes.
    void drawFrame();
    // The draw handlers, then the menu bar while it is live.
    void paintFrame(Graphics* target) override;
    void monitorFrameTime(uint32_t elapsed);
    void applyVideoMode(int width, int height);
    void warpToWarpPoint();
    // Hides the cursor and holds the pointer at the warp point (captured).
    void holdPointer();

    bool handleAppHotkeys(int key, int modifiers);
    void dispatchKeyDown(int key, char unicode, int modifiers);
    void dispatchKeyUp(int key, char unicode, int modifiers);
    void dispatchMouseDown(int buttonMask, int modifiers);
    void dispatchMouseUp(int buttonMask, int modifiers);
    void dispatchMouseMove(int x, int y, int dx, int dy);
    void dispatchFocusChanged(bool gained);
    // Before a press: a motion where the pointer stands, when the input
    // list changed since the last one and the pointer is free.
    void offerPointerPlace();

    bool m_fullScreen;
    bool m_running = false;
    // A whole picture is wanted; the first frame always is one.
    bool m_redrawRequested = true;
    // Regions are wanted; m_redraws holds them.
    bool m_regionRequested = false;
    // What changed is wanted.
    bool m_changedRequested = false;
    // Set while a region or changed request passes through requestRedraw,
    // which then leaves the whole-picture flag alone.
    bool m_takingRegionRequest = false;
    RegionRedraws m_redraws;
    bool m_mouseCaptured = false;
    int32_t m_captureCount = 0;
    uint32_t m_frameMs = 16;
    String m_resourceDir;
    bool m_polling = false;
    // The last pointer position, for the trace at the end of the iteration.
    bool m_pointerMoved = false;
    int m_pointerX = 0;
    int m_pointerY = 0;
    // Where the pointer stands, window pixels: the last motion's place, or
    // the warp point once it was sent there.
    bool m_pointerKnown = false;
    int m_pointerAtX = 0;
    int m_pointerAtY = 0;
    // An input handler came or went, or an open menu kept a motion from
    // them, since the last motion was offered to the handlers.
    bool m_inputChanged = false;
    PressOwners m_presses;
    bool m_resizePending = false;
    Vector3 m_pendingSize;
    // The modifiers each key's press carried (keysym.mod), -1 while the key
    // is up: its release is handed the same ones.
    static constexpr size_t kKeySymbols = 512;
    std::array<int32_t, kKeySymbols> m_pressModifiers;
    HandlerLists m_handlers;
    std::unique_ptr<Graphics> m_graphics;
    std::unique_ptr<SoundPlayer> m_soundPlayer;
    std::unique_ptr<AssetManager> m_assetManager;
    RefPtr<Theme> m_theme;
    std::unique_ptr<Preferences> m_preferences;
    RefPtr<AppMenuBar> m_menuBar;
    RefPtr<MenuBarOverlay> m_menuOverlay;
    // Made once the platform is known.
    std::unique_ptr<FilePanels> m_files;
    FrameTimeMonitor m_monitor;

    String m_title;
    WindowIcon m_windowIcon;
    int m_logicalWidth;
    int m_logicalHeight;
    Clock* m_clock = nullptr;
    EventSource* m_events = nullptr;
    Platform* m_platform = nullptr;
    std::unique_ptr<Clock> m_ownedClock;
    std::unique_ptr<EventSource> m_ownedEvents;
    std::unique_ptr<Platform> m_ownedPlatform;
    // Made once the platform is known.
    std::unique_ptr<WindowPlacement> m_window;
    // Which renderer drew and how frames reached the window at the last mode, as last written to
    // the trace.
    String m_renderer;
    String m_presentWay;
};
