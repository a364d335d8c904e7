#include "platform/X11Alert.h"

#include "platform/QuitSignals.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cerrno>
#include <poll.h>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 460;
constexpr int kMinWidth = 320;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// Between the title's line and the text, with a rule in the middle: without
// a window manager the title shows nowhere else.
constexpr int kTitleGap = 12;

int textWidth(XFontStruct* font, const std::string& text) {
    return XTextWidth(font, text.c_str(), static_cast<int>(text.size()));
}

// Paragraphs at "\n", each wrapped at spaces to the width; a word too long
// for a line is cut where it must be.
std::vector<std::string> wrap(XFontStruct* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', at);
            if (wordEnd == std::string::npos) {
                wordEnd = paragraph.size();
            }
            std::string word = paragraph.substr(at, wordEnd - at);
            at = wordEnd + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (textWidth(font, joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
            while (textWidth(font, word) > width && word.size() > 1) {
                size_t cut = word.size() - 1;
                while (cut > 1 && textWidth(font, word.substr(0, cut)) > width) {
                    --cut;
                }
                lines.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            line = word;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void setTitle(Display* display, Window window, const std::string& title) {
    XStoreName(display, window, title.c_str());
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.c_str()),
                    static_cast<int>(title.size()));
}

// The next event of the box, or false once a quit signal has come: a session
// that ends while the box waits for OK must not wait with it, as the quit that
// follows saves the player's files.
bool nextEventUnlessQuit(Display* display, XEvent& event) {
    while (XPending(display) == 0) {
        if (quitRequested()) {
            return false;
        }
        pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {quitSignalFd(), POLLIN, 0}};
        const nfds_t count = quitSignalFd() >= 0 ? 2 : 1;
        if (::poll(watched, count, -1) < 0 && errno != EINTR) {
            return false;
        }
    }
    if (quitRequested()) {
        return false;
    }
    XNextEvent(display, &event);
    return true;
}

// Where everything of the box sits, worked out once from the font and texts.
struct AlertLayout {
    std::vector<std::string> titleLines;
    std::vector<std::string> lines;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
    int textTop = 0;
    int buttonX = 0;
    int buttonY = 0;
};

AlertLayout layOut(XFontStruct* font, const String& title, const String& text) {
    AlertLayout layout;
    layout.lines = wrap(font, text.c_str(), kMaxTextWidth);
    layout.titleLines = wrap(font, title.c_str(), kMaxTextWidth);
    layout.lineHeight = font->ascent + font->descent + 2;
    int width = kMinWidth;
    for (const std::vector<std::string>* block : {&layout.titleLines, &layout.lines}) {
        for (const std::string& line : *block) {
            // One pixel more for the title's bold.
            const int w = textWidth(font, line) + 1 + 2 * kMargin;
            width = w > width ? w : width;
        }
    }
    layout.width = width;
    const int titleHeight =
        static_cast<int>(layout.titleLines.size()) * layout.lineHeight + kTitleGap;
    layout.textTop = kMargin + titleHeight;
    const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    layout.height = layout.textTop + textHeight + kMargin + kButtonHeight + kMargin;
    layout.buttonX = (layout.width - kButtonWidth) / 2;
    layout.buttonY = layout.height - kMargin - kButtonHeight;
    return layout;
}

// Centred over the game window when there is one, else on the screen.
void centre(Display* display, int screen, Window root, unsigned long parent,
            const AlertLayout& layout, int& x, int& y) {
    x = (DisplayWidth(display, screen) - layout.width) / 2;
    y = (DisplayHeight(display, screen) - layout.height) / 2;
    if (parent == 0) {
        return;
    }
    XWindowAttributes attributes;
    int px = 0;
    int py = 0;
    Window child = 0;
    if (XGetWindowAttributes(display, parent, &attributes) &&
        XTranslateCoordinates(display, parent, root, 0, 0, &px, &py, &child)) {
        x = px + (attributes.width - layout.width) / 2;
        y = py + (attributes.height - layout.height) / 2;
    }
}

// The hints that make the box a fixed-size dialog of the game window.
void setDialogHints(Display* display, Window window, unsigned long parent, int x, int y,
                    const AlertLayout& layout) {
    // The game window's class, so that the desktop groups the alert with it.
    XClassHint* classHint = XAllocClassHint();
    if (classHint != nullptr) {
        char name[] = "bloopland";
        classHint->res_name = name;
        classHint->res_class = name;
        XSetClassHint(display, window, classHint);
        XFree(classHint);
    }
    if (parent != 0) {
        XSetTransientForHint(display, window, parent);
    }
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        hints->min_width = hints->max_width = layout.width;
        hints->min_height = hints->max_height = layout.height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialog), 1);
}

void draw(Display* display, Window window, GC gc, XFontStruct* font, const AlertLayout& layout) {
    const int screen = DefaultScreen(display);
    XClearWindow(display, window);
    XSetForeground(display, gc, BlackPixel(display, screen));
    for (size_t i = 0; i < layout.titleLines.size(); ++i) {
        // Drawn twice, a pixel apart: "fixed" has no bold of its own.
        for (int bold = 0; bold < 2; ++bold) {
            XDrawString(display, window, gc, kMargin + bold,
                        kMargin + font->ascent + static_cast<int>(i) * layout.lineHeight,
                        layout.titleLines[i].c_str(),
                        static_cast<int>(layout.titleLines[i].size()));
        }
    }
    const int ruleY = layout.textTop - kTitleGap / 2;
    XDrawLine(display, window, gc, kMargin, ruleY, layout.width - kMargin, ruleY);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        XDrawString(display, window, gc, kMargin,
                    layout.textTop + font->ascent + static_cast<int>(i) * layout.lineHeight,
                    layout.lines[i].c_str(), static_cast<int>(layout.lines[i].size()));
    }
    const int buttonX = layout.buttonX;
    const int buttonY = layout.buttonY;
    XDrawRectangle(display, window, gc, buttonX, buttonY, kButtonWidth, kButtonHeight);
    XDrawRectangle(display, window, gc, buttonX + 1, buttonY + 1, kButtonWidth - 2,
                   kButtonHeight - 2);
    XDrawString(display, window, gc, buttonX + (kButtonWidth - textWidth(font, "OK")) / 2,
                buttonY + (kButtonHeight + font->ascent - font->descent) / 2, "OK", 2);
}

// Until OK, a confirming key, the window's close or a quit signal.
void runUntilDismissed(Display* display, Window window, GC gc, XFontStruct* font,
                       const AlertLayout& layout, Atom deleteWindow) {
    bool pressed = false;
    bool done = false;
    while (!done) {
        XEvent event;
        if (!nextEventUnlessQuit(display, event)) {
            break;
        }
        switch (event.type) {
        case MapNotify:
            // Focus, so the keys work without a click first.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case Expose:
            if (event.xexpose.count == 0) {
                draw(display, window, gc, font, layout);
            }
            break;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) {
                done = true;
            }
            break;
        }
        case ButtonPress:
            pressed = event.xbutton.button == Button1;
            break;
        case ButtonRelease: {
            const int bx = event.xbutton.x;
            const int by = event.xbutton.y;
            if (pressed && bx >= layout.buttonX && bx < layout.buttonX + kButtonWidth &&
                by >= layout.buttonY && by < layout.buttonY + kButtonHeight) {
                done = true;
            }
            pressed = false;
            break;
        }
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                done = true;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

bool showX11Alert(const String& title, const String& text, unsigned long parent) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font == nullptr) {
        XCloseDisplay(display);
        return false;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const AlertLayout layout = layOut(font, title, text);
    int x = 0;
    int y = 0;
    centre(display, screen, root, parent, layout, x, y);
    const unsigned long white = WhitePixel(display, screen);
    const unsigned long black = BlackPixel(display, screen);
    const Window window =
        XCreateSimpleWindow(display, root, x, y, static_cast<unsigned>(layout.width),
                            static_cast<unsigned>(layout.height), 1, black, white);
    setTitle(display, window, title.c_str());
    setDialogHints(display, window, parent, x, y, layout);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                     StructureNotifyMask);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XSetFont(display, gc, font->fid);
    XMapRaised(display, window);
    runUntilDismissed(display, window, gc, font, layout, deleteWindow);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XFreeFont(display, font);
    XCloseDisplay(display);
    return true;
}
