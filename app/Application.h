#pragma once

// The one object through which every other part of the game reaches the
// machine: the main loop, the draw, input and update handler lists, the
// redraw request, the renderer, the sound player, the asset manager, the
// current theme, mouse capture, the clock, the window title, frame rate and
// sizes, resource paths, file panels, the menu bar and the settings store.
// Exactly one exists (an SDLApplication), built by the program entry and
// passed as Application* to everything that needs it. Main thread only.
//
// Handler lists hold a reference per entry (RefPtr), so a creator may release
// its own reference right after adding a handler. The renderer, sound player,
// asset manager and settings store are owned by the application. A getter for
// a service that has not been built returns null.

#include <cstdint>

#include "core/String.h"
#include "core/Vector3.h"

class AppMenuBar;
class AssetManager;
class DrawHandler;
class FileSelectHandler;
class Graphics;
class InputHandler;
class Preferences;
struct Rect;
class SoundPlayer;
class Theme;
class UpdateHandler;

class Application {
public:
    virtual ~Application() = default;

    // The main loop; returns after quit().
    virtual void run() = 0;
    // Ends the loop once the current iteration has completed.
    virtual void quit() = 0;
    virtual void hide() = 0;
    virtual void hideOthers() = 0;

    // Null is a fatal precondition failure. The newest handler is drawn on
    // top and asked for input first.
    virtual void addDrawHandler(DrawHandler* handler) = 0;
    // Removes the first entry holding handler; none: nothing.
    virtual void removeDrawHandler(DrawHandler* handler) = 0;
    virtual void addInputHandler(InputHandler* handler) = 0;
    virtual void removeInputHandler(InputHandler* handler) = 0;
    // Whether an input handler that is a dialog (InputHandler::isDialog) is
    // on the list.
    virtual bool isDialogShown() { return false; }
    // Appended with the current ticks as its start; may be added more than
    // once, each entry runs.
    virtual void addUpdateHandler(UpdateHandler* handler) = 0;
    // Removes every entry holding handler.
    virtual void removeUpdateHandler(UpdateHandler* handler) = 0;
    // The play clock, which stops while a game is paused. An update handler
    // added here stands on the same list and leaves it the same way, but it
    // counts its milliseconds on the play clock: while play is held it is not
    // run and the held time never reaches it, so a paused game's movers,
    // particles and timers go on from where they stood. Holds do not nest.
    virtual void addPlayUpdateHandler(UpdateHandler* handler) { addUpdateHandler(handler); }
    virtual void holdPlay(bool held) { (void)held; }
    // The application clock less the time play was held; wraps.
    virtual uint32_t getPlayTicks() { return getTicks(); }

    // Nothing is drawn unless asked for; a request made while drawing is
    // dropped.
    virtual void requestRedraw() = 0;
    // As requestRedraw, for a change that lies wholly inside logicalRect
    // (logical units). The requests of one pass are joined, and the frame may
    // then repaint and show only their union, with every draw handler cut to
    // it; what lies outside must look as it did in the last frame. A whole
    // redraw asked for in the same pass covers them all.
    virtual void requestRegionRedraw(const Rect& logicalRect) {
        (void)logicalRect;
        requestRedraw();
    }
    // As requestRedraw, for a change the caller does not place itself: the
    // loop compares what the draw handlers draw now with what the last frame
    // drew, and may then repaint and show only the boxes where the two
    // differ. Joined with the regions asked for in the same pass; a whole
    // redraw asked for in the same pass covers it.
    virtual void requestChangedRedraw() { requestRedraw(); }

    virtual Graphics* getGraphics() = 0;
    virtual SoundPlayer* getSoundPlayer() = 0;
    virtual AssetManager* getAssetManager() = 0;
    virtual Theme* getTheme() = 0;
    // Holds the new theme and releases the old; null is fatal.
    virtual void setTheme(Theme* theme) = 0;

    // Counted: every true needs a false before the cursor shows again. While
    // captured the cursor is hidden and the pointer held inside the window.
    virtual void captureMouse(bool capture) = 0;
    // Milliseconds since the application started its clock; wraps.
    virtual uint32_t getTicks() = 0;
    // Window title and icon title.
    virtual void setTitle(const String& title) = 0;
    // Frame time := 1000 / fps ms, truncated; fps <= 0 is ignored.
    virtual void setFrameRate(int fps) = 0;
    // The resource folder followed by name, with no separator added.
    virtual String getResourcePath(const String& name) = 0;
    // The text after the last "." of the whole path (a dot in a folder name
    // counts); empty without a dot.
    virtual String getExtension(const String& path) = 0;

    // types: extensions joined by "|", or "*" for any file. One panel at a
    // time: a second while one is open is fatal. handler is told the outcome.
    virtual void showOpenDialog(const String& message, const String& types,
                                FileSelectHandler* handler) = 0;
    virtual void showSaveDialog(const String& message, const String& type,
                                FileSelectHandler* handler) = 0;

    virtual AppMenuBar* getMenuBar() = 0;
    // Holds the bar and installs it as the window's menu.
    virtual void setMenuBar(AppMenuBar* bar) = 0;
    // A new empty bar with one reference for the caller.
    virtual AppMenuBar* createMenuBar() = 0;

    virtual Preferences* getPreferences() = 0;
    // Takes ownership.
    virtual void setPreferences(Preferences* preferences) = 0;

    virtual bool isFullScreen() = 0;
    // Root-window coordinates of the window's top-left corner, z = 0.
    virtual Vector3 getWindowPosition() = 0;
    // The letterboxed drawing area in window pixels.
    virtual void getViewportSize(float& width, float& height) = 0;
    // Stores the flag only; it decides the next size change.
    virtual void setFullScreenFlag(bool fullScreen) = 0;
    // The window goes there once the size changes asked for with it are made.
    virtual void setWindowPosition(const Vector3& position) = 0;
    // In window pixels; full screen when the flag is set, whatever the size.
    // A windowed size the desktop cannot hold is fitted to it. Asked for
    // during the event poll, the change is applied once after it.
    virtual void setWindowSize(const Vector3& size) = 0;
    // The presets: 800 x 600, 1040 x 780, 1280 x 960 windowed, and full screen.
    virtual void resetWindowSize() = 0;
    virtual void resetMedWindowSize() = 0;
    virtual void resetLargeWindowSize() = 0;
    virtual void setFullScreenWindowSize() = 0;
};
