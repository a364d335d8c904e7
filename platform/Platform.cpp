#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

Platform* g_platform = nullptr;

} // namespace

void Platform::openFileDialog(const String&, const String&, FileDialogCompletion completion,
                              void* context) {
    completion(context, false, String());
}

void Platform::saveFileDialog(const String&, const String&, FileDialogCompletion completion,
                              void* context) {
    completion(context, false, String());
}

void Platform::alert(const String& title, const String& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    showMessageBox(title, text);
}

void installPlatform(Platform* platform) {
    g_platform = platform;
}

Platform* getInstalledPlatform() {
    return g_platform;
}

void platformPreInit() {
    // Every change of the environment is made here, before any thread starts:
    // a thread reading it (getenv in a library) while another changes it
    // reads freed memory.
    // Before any variable of our own: the browser helper gets the user's
    // environment, not the settings made for the game's libraries.
    keepStartEnvironment();
    setenv("SDL_MOUSE_RELATIVE", "0", 1);
    setenv("SDL_VIDEO_X11_WMCLASS", "bloopland", 1);
    // The game draws into an X11 window, with GLX or in software. Left to
    // choose, SDL 1.2 falls through to a text-mode driver whenever the X
    // server cannot be reached (no display, or a server gone while the video
    // restarts for full screen); naming x11 makes that a plain failure.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || driver[0] == '\0') {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    // sdl12-compat would draw the window into a framebuffer of its own, shown
    // only at a whole swap, so that region frames never reached the screen; a
    // player's own setting stands (the renderer then shows whole frames).
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
    // The software renderer's window on sdl12-compat: SDL2 would by default
    // put even a plain window's pixels on an OpenGL texture (loading Mesa's
    // rasteriser, the cost the software renderer is there to avoid) and build
    // the window afresh for it. Its own software renderer on a plain X11
    // framebuffer takes that place; the game shows its boxes itself. Neither
    // touches an OpenGL window; a player's own choice stands.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    // Mesa's software rasteriser starts a thread per core and wakes every one
    // for each frame shown. The game's frames are mostly a few small boxes,
    // where the waking costs more than the drawing it shares out: aiming cost
    // about twice as much with fifteen threads as with two. Two keep a whole
    // frame quick; a player's own number stands. Other drivers never read it.
    setenv("LP_NUM_THREADS", "2", 0);
    // SDL 1.2 moves the window to these at every mode it sets, a resize too,
    // over the player's place; the game places its window itself.
    unsetenv("SDL_VIDEO_WINDOW_POS");
    unsetenv("SDL_VIDEO_CENTERED");
    // A closed pipe (a helper program gone) must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    // Pictures are decoded on the loader thread and let go on the main thread once uploaded.
    // With an arena per thread the memory goes back to the loader's arena, where the main
    // thread's own allocations cannot reuse it, and every screen's load left megabytes
    // resident. One arena serves all threads; they seldom allocate at the same time.
    mallopt(M_ARENA_MAX, 1);
}

void openFileDialog(const String& message, const String& types, FileDialogCompletion completion,
                    void* context) {
    if (g_platform == nullptr) {
        completion(context, false, String());
        return;
    }
    g_platform->openFileDialog(message, types, completion, context);
}

void saveFileDialog(const String& message, const String& type, FileDialogCompletion completion,
                    void* context) {
    if (g_platform == nullptr) {
        completion(context, false, String());
        return;
    }
    g_platform->saveFileDialog(message, type, completion, context);
}

void showMessageBox(const String& title, const String& text) {
    if (g_platform != nullptr) {
        g_platform->alert(title, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

String getClipboardText() {
    return g_platform != nullptr ? g_platform->getClipboardText() : String();
}

void openUrl(const String& url) {
    if (g_platform != nullptr) {
        g_platform->openUrl(url);
    }
}

void hideApplication() {
    if (g_platform != nullptr) {
        g_platform->hideApplication();
    }
}

void hideOtherApplications() {
    if (g_platform != nullptr) {
        g_platform->hideOtherApplications();
    }
}

void getWindowPosition(int& x, int& y) {
    x = 0;
    y = 0;
    if (g_platform != nullptr) {
        g_platform->getWindowPosition(x, y);
    }
}

void setWindowPosition(int x, int y) {
    if (g_platform != nullptr) {
        g_platform->setWindowPosition(x, y);
    }
}

void enterFullScreen(int& width, int& height) {
    if (g_platform != nullptr) {
        g_platform->enterFullScreen(width, height);
    }
}

void leaveFullScreen() {
    if (g_platform != nullptr) {
        g_platform->leaveFullScreen();
    }
}

void setContentAspectRatio(int width, int height) {
    if (g_platform != nullptr) {
        g_platform->setContentAspectRatio(width, height);
    }
}

void hideCursor() {
    if (g_platform != nullptr) {
        g_platform->hideCursor();
    }
}

void showCursor() {
    if (g_platform != nullptr) {
        g_platform->showCursor();
    }
}
