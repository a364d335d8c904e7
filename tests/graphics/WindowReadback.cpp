#include "tests/graphics/WindowReadback.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

// SDL's connection and the window it draws in (inside the managed one on the classic library),
// whichever driver drew there.
bool sdlWindow(Display*& display, Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    window = info.info.x11.window;
    return display != nullptr && window != 0;
}

} // namespace

std::string windowUnreadable(int width, int height) {
    Display* display = nullptr;
    Window window = 0;
    if (!sdlWindow(display, window)) {
        return "no SDL window on X11";
    }
    if (width <= 0 || height <= 0) {
        return "the window has no size";
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return "the server does not know the window";
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    const int screenWidth = WidthOfScreen(attributes.screen);
    const int screenHeight = HeightOfScreen(attributes.screen);
    if (x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight) {
        return "";
    }
    return "the " + std::to_string(width) + "x" + std::to_string(height) + " window at (" +
           std::to_string(x) + ", " + std::to_string(y) + ") does not fit the " +
           std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
           " screen, and the server keeps no pixels off it";
}

bool bringWindowOnScreen(int width, int height) {
    if (windowUnreadable(width, height).empty()) {
        return true;
    }
    Display* display = nullptr;
    Window window = 0;
    XWindowAttributes attributes;
    if (!sdlWindow(display, window) || XGetWindowAttributes(display, window, &attributes) == 0 ||
        width > WidthOfScreen(attributes.screen) || height > HeightOfScreen(attributes.screen)) {
        return false;
    }
    // SDL's window may sit inside a window of the library's own; the one below the root is
    // the one that is placed.
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            break;
        }
        window = parent;
    }
    XMoveWindow(display, window, 0, 0);
    // Without a window manager the move is done once the server has it; with one, the
    // manager moves the window when it gets to the request.
    for (int i = 0; i < 200; ++i) {
        XSync(display, False);
        if (windowUnreadable(width, height).empty()) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

std::vector<uint32_t> readWindowPixels(int width, int height) {
    std::vector<uint32_t> rgb;
    // What GL drew reaches the window once it is finished; the software driver's presents
    // are done when they return.
    if (glXGetCurrentContext() != nullptr) {
        glFinish();
    }
    Display* display = nullptr;
    Window window = 0;
    if (!sdlWindow(display, window) || !windowUnreadable(width, height).empty()) {
        return rgb;
    }
    XSync(display, False);
    XImage* const image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return rgb;
    }
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return rgb;
}
