/*
 * Shows a modal message box drawn with Xlib and Xft on a display connection of its own, and blocks
 * until it is dismissed. showX11Alert opens the connection and the fonts, then has the texts
 * wrapped and measured into an AlertLayout; the window's size, the drawing and the click test all
 * read that layout, so they agree. The window gets its title, hints and event mask before it is
 * mapped. After that runUntilDismissed takes events through nextEventUnlessQuit, which watches the
 * quit signals' pipe beside the connection.
 */
#include "platform/X11Alert.h"

#include "platform/QuitSignals.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMargin = 16;
// The limit for wrapped text alone; the margins come on top, so a line of the full 460 pixels
// makes a box 460 + 2 * 16 = 492 wide.
constexpr int kMaxTextWidth = 460;
constexpr int kMinWidth = 320;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// Between the title's line and the text, with a rule in the middle: without
// a window manager the title shows nowhere else.
constexpr int kTitleGap = 12;
// The desktop's own sans-serif, as the game's text is, smoothed; the game's
// face first where it is installed.
const char* const kTextFont = "Bitstream Vera Sans,DejaVu Sans,sans-serif:pixelsize=13";
// Also the face of the button's "OK".
const char* const kTitleFont = "Bitstream Vera Sans,DejaVu Sans,sans-serif:bold:pixelsize=13";

// The box's two faces, opened once per box on its own connection.
struct AlertFonts {
    // Null until opened; closeFonts skips a null, so a pair of which one failed to open can still
    // be let go.
    XftFont* text = nullptr;
    XftFont* title = nullptr;
};

int textWidth(Display* display, XftFont* font, const std::string& text) {
    XGlyphInfo extents;
    XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>(text.c_str()),
                       static_cast<int>(text.size()), &extents);
    // The advance, not the width of the ink: spaces at the end count too, which the wrapping
    // relies on when it measures joined words.
    return extents.xOff;
}

// Paragraphs at "\n", each wrapped at spaces to the width; a word too long
// for a line is cut where it must be.
std::vector<std::string> wrap(Display* display, XftFont* xft, const std::string& text, int width) {
    const auto textWidth = [display, xft](const std::string& line) {
        return ::textWidth(display, xft, line);
    };
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that an empty text still gives one empty line, and "a\n" gives "a" and an
    // empty line after it.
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
            // Steps over the space as well. Two spaces in a row give an empty word here: inside a
            // line that keeps the second space, while at a line's start it adds nothing.
            at = wordEnd + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (textWidth(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
            // Takes the longest piece that fits, searched from the end backwards. The cut never
            // goes below one byte and a word of one byte is left alone, so the loop ends even when
            // nothing fits the width.
            while (textWidth(word) > width && word.size() > 1) {
                size_t cut = word.size() - 1;
                while (cut > 1 && textWidth(word.substr(0, cut)) > width) {
                    --cut;
                }
                lines.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            // What is left of the word starts the next line, and later words may still join it.
            line = word;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void setTitle(Display* display, Window window, const std::string& title) {
    // The title is stored twice: as WM_NAME for window managers that know only the older property,
    // and as _NET_WM_NAME, whose type says that the bytes are UTF-8.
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
    // XPending sends what is still buffered and counts the events Xlib has already read. Polling
    // without asking it first could sleep while an event waits in Xlib's own queue, or before the
    // window's requests have reached the server.
    while (XPending(display) == 0) {
        if (quitRequested()) {
            return false;
        }
        // A signal that lands between the check above and the poll is not lost: its handler has
        // written to the pipe, so the poll returns at once.
        pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {quitSignalFd(), POLLIN, 0}};
        // Before installQuitSignals the descriptor is -1, and the display's connection is watched
        // alone.
        const nfds_t count = quitSignalFd() >= 0 ? 2 : 1;
        // EINTR goes round again to look at the request and the queue; another failure ends the
        // box as a quit would, rather than spinning.
        if (::poll(watched, count, -1) < 0 && errno != EINTR) {
            return false;
        }
    }
    // Asked again because the loop is passed over when events are already queued; a steady stream
    // of them would otherwise keep a quit waiting.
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
    // From a line's top to its baseline.
    int ascent = 0;
    int width = 0;
    int height = 0;
    int textTop = 0;
    int buttonX = 0;
    int buttonY = 0;
};

AlertLayout layOut(Display* display, const AlertFonts& fonts, const String& title,
                   const String& text) {
    AlertLayout layout;
    layout.lines = wrap(display, fonts.text, text.c_str(), kMaxTextWidth);
    layout.titleLines = wrap(display, fonts.title, title.c_str(), kMaxTextWidth);
    // Title and text share one line height, made from the larger ascent and the larger descent, so
    // neither face runs into the next line.
    const int ascent =
        fonts.text->ascent > fonts.title->ascent ? fonts.text->ascent : fonts.title->ascent;
    const int descent =
        fonts.text->descent > fonts.title->descent ? fonts.text->descent : fonts.title->descent;
    layout.ascent = ascent;
    layout.lineHeight = ascent + descent + 2;
    // The box grows with its widest line but never falls below the minimum: a line of 200 pixels
    // needs 232 and gets 320, one of 400 gets 432.
    int width = kMinWidth;
    for (const std::string& line : layout.titleLines) {
        const int w = textWidth(display, fonts.title, line) + 2 * kMargin;
        width = w > width ? w : width;
    }
    for (const std::string& line : layout.lines) {
        const int w = textWidth(display, fonts.text, line) + 2 * kMargin;
        width = w > width ? w : width;
    }
    layout.width = width;
    // With a line height of 18, one title line and two text lines: the title takes 18 + 12 = 30,
    // the text starts at 16 + 30 = 46, the height is 46 + 36 + 16 + 26 + 16 = 140, and the
    // button's top is at 140 - 16 - 26 = 98.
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
    // The screen's centre comes first and stands if either question about the parent fails.
    x = (DisplayWidth(display, screen) - layout.width) / 2;
    y = (DisplayHeight(display, screen) - layout.height) / 2;
    if (parent == 0) {
        return;
    }
    XWindowAttributes attributes;
    int px = 0;
    int py = 0;
    Window child = 0;
    // The attributes' own x and y are relative to the window's parent, which is often the window
    // manager's frame, so the corner is translated to root coordinates instead.
    if (XGetWindowAttributes(display, parent, &attributes) &&
        XTranslateCoordinates(display, parent, root, 0, 0, &px, &py, &child)) {
        // A game window at 100 and 800 wide puts a box of 320 at 100 + 240 = 340. A box larger
        // than the window gets a negative offset and overlaps it evenly.
        x = px + (attributes.width - layout.width) / 2;
        y = py + (attributes.height - layout.height) / 2;
    }
}

// Whose the box is: a desktop that ends or groups a program's windows by its
// process finds the box among them. The pid counts only with the machine.
void setOwner(Display* display, Window window) {
    // Zeroed, and one byte longer than what gethostname may fill, so the name is terminated even
    // if it was cut short.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) {
        char* names[] = {host};
        XTextProperty machine;
        // Here nonzero means success, unlike gethostname above. The value is allocated by Xlib and
        // must go back through XFree.
        if (XStringListToTextProperty(names, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // Xlib reads properties of format 32 as an array of long, even where long has 64 bits; passing
    // the address of a pid_t would make it read past the end.
    const long pid = static_cast<long>(getpid());
    const Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, netPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The hints that make the box a fixed-size dialog of the game window.
void setDialogHints(Display* display, Window window, unsigned long parent, int x, int y,
                    const AlertLayout& layout) {
    // The game window's class, so that the desktop groups the alert with it.
    XClassHint* classHint = XAllocClassHint();
    if (classHint != nullptr) {
        // The same name that platformPreInit gives SDL in SDL_VIDEO_X11_WMCLASS; the two must
        // change together or the grouping is lost. The array is local, so just the hint structure
        // is freed.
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
        // Equal minimum and maximum sizes tell the window manager that the box cannot be resized,
        // which the fixed layout depends on. PPosition marks the place as the program's choice,
        // not the user's.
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
    setOwner(display, window);
}

// What the box draws with: its window's Xft surface and the text's colour.
struct AlertPen {
    // The GC draws the rule and the button's outline; the text goes through draw with the colour
    // black.
    GC gc = nullptr;
    XftDraw* draw = nullptr;
    XftColor black;
};

void drawText(const AlertPen& pen, XftFont* font, int x, int baseline, const std::string& text) {
    XftDrawStringUtf8(pen.draw, &pen.black, font, x, baseline,
                      reinterpret_cast<const FcChar8*>(text.c_str()),
                      static_cast<int>(text.size()));
}

void draw(Display* display, Window window, const AlertPen& pen, const AlertFonts& fonts,
          const AlertLayout& layout) {
    const int screen = DefaultScreen(display);
    // The whole box is redrawn each time, so it is cleared first: smoothed glyphs drawn over
    // themselves would grow darker at the edges.
    XClearWindow(display, window);
    XSetForeground(display, pen.gc, BlackPixel(display, screen));
    for (size_t i = 0; i < layout.titleLines.size(); ++i) {
        drawText(pen, fonts.title, kMargin,
                 kMargin + layout.ascent + static_cast<int>(i) * layout.lineHeight,
                 layout.titleLines[i]);
    }
    // The middle of the gap: with the text at 46 the title's last line ends at 34 and the rule
    // lies at 40.
    const int ruleY = layout.textTop - kTitleGap / 2;
    XDrawLine(display, window, pen.gc, kMargin, ruleY, layout.width - kMargin, ruleY);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        drawText(pen, fonts.text, kMargin,
                 layout.textTop + layout.ascent + static_cast<int>(i) * layout.lineHeight,
                 layout.lines[i]);
    }
    const int buttonX = layout.buttonX;
    const int buttonY = layout.buttonY;
    XDrawRectangle(display, window, pen.gc, buttonX, buttonY, kButtonWidth, kButtonHeight);
    // A second outline one pixel further in makes the border two pixels thick.
    XDrawRectangle(display, window, pen.gc, buttonX + 1, buttonY + 1, kButtonWidth - 2,
                   kButtonHeight - 2);
    const XftFont* ok = fonts.title;
    // Centres the label by its advance and by the font's height. With an ascent of 12 and a
    // descent of 4 the baseline is (26 + 12 - 4) / 2 = 17 below the button's top, leaving 5 pixels
    // above and below.
    drawText(pen, fonts.title, buttonX + (kButtonWidth - textWidth(display, fonts.title, "OK")) / 2,
             buttonY + (kButtonHeight + ok->ascent - ok->descent) / 2, "OK");
}

// Until OK, a confirming key, the window's close or a quit signal.
void runUntilDismissed(Display* display, Window window, const AlertPen& pen,
                       const AlertFonts& fonts, const AlertLayout& layout, Atom deleteWindow) {
    // Set by a press of the left button and cleared at a release, so a release over OK counts only
    // when such a press came to this box before it.
    bool pressed = false;
    bool done = false;
    while (!done) {
        XEvent event;
        if (!nextEventUnlessQuit(display, event)) {
            break;
        }
        switch (event.type) {
        // X refuses the focus to a window that is not viewable, so it is asked for here and not
        // right after XMapRaised.
        case MapNotify:
            // Focus, so the keys work without a click first.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case Expose:
            // The count says how many Expose events of the same batch still follow; drawing at the
            // last one paints the box once per batch.
            if (event.xexpose.count == 0) {
                draw(display, window, pen, fonts, layout);
            }
            break;
        case KeyPress: {
            // Index 0 is the key's unshifted symbol, so Shift or a lock key does not change which
            // keys confirm.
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
            // The window manager's close request, which arrives as a message because showX11Alert
            // registered the protocol.
            if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                done = true;
            }
            break;
        default:
            break;
        }
    }
}

void closeFonts(Display* display, AlertFonts& fonts) {
    if (fonts.text != nullptr) {
        XftFontClose(display, fonts.text);
    }
    if (fonts.title != nullptr) {
        XftFontClose(display, fonts.title);
    }
}

} // namespace

// Returns false when there is no display or a font is missing, before any window is made, so the
// caller knows that nothing was shown. parent may belong to another connection, as window ids hold
// for the whole server; 0 means no parent.
bool showX11Alert(const String& title, const String& text, unsigned long parent) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const int screen = DefaultScreen(display);
    AlertFonts fonts;
    fonts.text = XftFontOpenName(display, screen, kTextFont);
    fonts.title = XftFontOpenName(display, screen, kTitleFont);
    if (fonts.text == nullptr || fonts.title == nullptr) {
        // Not one font on the machine: the terminal has had the words.
        closeFonts(display, fonts);
        // The fonts go before the connection they were opened on, here as at the end.
        XCloseDisplay(display);
        return false;
    }
    const Window root = RootWindow(display, screen);
    const AlertLayout layout = layOut(display, fonts, title, text);
    int x = 0;
    int y = 0;
    centre(display, screen, root, parent, layout, x, y);
    const unsigned long white = WhitePixel(display, screen);
    const unsigned long black = BlackPixel(display, screen);
    const Window window =
        XCreateSimpleWindow(display, root, x, y, static_cast<unsigned>(layout.width),
                            static_cast<unsigned>(layout.height), 1, black, white);
    setTitle(display, window, title.c_str());
    // Set before the window is mapped, since a window manager reads the type, class and size hints
    // when it first takes the window over.
    setDialogHints(display, window, parent, x, y, layout);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Without this a window manager's close would usually cut the whole connection instead of
    // sending a message.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    // Chosen before the map as well; otherwise the first MapNotify and Expose could pass unseen
    // and the box would stay blank and without focus.
    XSelectInput(display, window,
                 ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                     StructureNotifyMask);
    Visual* const visual = DefaultVisual(display, screen);
    const Colormap colormap = DefaultColormap(display, screen);
    AlertPen pen;
    pen.gc = XCreateGC(display, window, 0, nullptr);
    pen.draw = XftDrawCreate(display, window, visual, colormap);
    // Channels have 16 bits here, alpha last: 0xFFFF is fully opaque, and 0 would draw nothing.
    XRenderColor opaqueBlack = {0, 0, 0, 0xFFFF};
    const bool coloured = XftColorAllocValue(display, visual, colormap, &opaqueBlack, &pen.black);
    if (pen.draw != nullptr && coloured) {
        XMapRaised(display, window);
        runUntilDismissed(display, window, pen, fonts, layout, deleteWindow);
    }
    // The colour and the Xft surface are released while the window and the connection they belong
    // to still exist.
    if (coloured) {
        XftColorFree(display, visual, colormap, &pen.black);
    }
    if (pen.draw != nullptr) {
        XftDrawDestroy(pen.draw);
    }
    XFreeGC(display, pen.gc);
    XDestroyWindow(display, window);
    closeFonts(display, fonts);
    XCloseDisplay(display);
    return true;
}
