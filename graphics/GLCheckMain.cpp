// bloopland-gl-check: says which OpenGL the display offers, so that the game can choose its
// renderer without loading a GL driver into itself (RendererChoice). It makes a context on a
// double-buffered RGB visual, current on a window that is never shown, and writes one line:
// "renderer NAME" (the context's GL_RENDERER), or "none WHY" when there is no GLX, no such
// visual or no context. It exits without tearing the driver down, which nobody waits for; 1
// when the display cannot be opened.

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

[[noreturn]] void answer(const char* line, const char* name = "") {
    std::printf("%s%s\n", line, name);
    std::fflush(stdout);
    _exit(0);
}

// A refused request leaves its call failing, which the next step reports; Xlib's own handler
// would end the program without a word.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

int main() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::printf("nodisplay\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        answer("none the display has no GLX");
    }
    int attributes[] = {
        GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, None};
    XVisualInfo* const visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr) {
        answer("none the display has no GL visual");
    }
    const GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (context == nullptr) {
        answer("none no GL context could be made");
    }
    const Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes windowAttributes = {};
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    const Window window =
        XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                      CWColormap | CWBorderPixel, &windowAttributes);
    if (!glXMakeCurrent(display, window, context)) {
        answer("none the GL context could not be made current");
    }
    const GLubyte* const renderer = glGetString(GL_RENDERER);
    answer("renderer ", renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "");
}
