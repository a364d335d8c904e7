#pragma once

// The menu bar the game shows inside its own window, in front of every
// screen: a 20-unit strip over the top of the logical 800 x 600 picture (no
// room is added, so the letterbox and the window presets are unchanged). It
// appears when the pointer comes within the top 6 units or on F10 and stays
// while the pointer is over it or a menu is open. Its first menu, "Bloopland"
// (Hide, Hide Others, Quit), is its own; the others come from the installed
// bar.
//
// A click on a title opens its menu; releasing over an enabled item fires it
// (an item is enabled when its flag is set and its command is available).
// With a menu open, the pointer over another title switches to that menu, and
// so does a click on it; a click on the title of a menu the player opened
// there closes it.
// The arrows and Return work an open menu; Escape or a click outside closes it
// and is consumed. The application offers it input before its handlers and
// draws it after the draw pass, and makes it inert (hidden, taking nothing)
// while the mouse is captured, a file panel is open or a screen switch waits;
// F10 over a running game first has the game pause and let the pointer go.
//
// Coordinates are logical units. Text is measured with the font once one
// exists; the measure can be replaced for tests. Whenever the bar or a menu
// comes into view, the program's trace gets the window pixel of every title
// ("menu") and, with a menu open, of every item ("item", or "item-off" when
// it cannot be chosen). Main thread only.

#include <functional>
#include <vector>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "shell/OverlayBox.h"

class AppMenuBar;
class AppSubMenu;
class Application;
class Font;
class Graphics;
class OverlaySubMenu;

class MenuBarOverlay : public RefCounter {
public:
    static constexpr int kBarHeight = 20;
    static constexpr int kRevealHeight = 6;

    // Logical rectangle, right and bottom exclusive.
    using Box = OverlayBox;
    struct Shown {
        String title;
        Box box;
        bool enabled = true;
        bool separator = false;
    };
    using Measure = std::function<int(const String& text)>;
    // Called whenever the bar or a menu comes into view.
    using ShowListener = std::function<void()>;

    explicit MenuBarOverlay(Application* app);
    ~MenuBarOverlay() override;

    // The bar whose menus follow "Bloopland"; null shows that menu alone.
    void setBar(AppMenuBar* bar);
    void setMeasure(Measure measure) { m_measure = std::move(measure); }
    void setShowListener(ShowListener listener) { m_showListener = std::move(listener); }

    bool isVisible() const { return m_visible; }
    bool isMenuOpen() const { return m_openMenu >= 0; }
    int getOpenMenu() const { return m_openMenu; }
    int getHighlight() const { return m_highlight; }
    // Hidden and closed at once (the application's inert rule).
    void dismiss();

    // The titles of the bar, "Bloopland" first.
    std::vector<Shown> getTitles() const;
    // The entries of the open menu, top to bottom; empty when none is open.
    std::vector<Shown> getOpenItems() const;

    // Each returns whether the event was taken.
    bool keyDown(int key);
    bool keyUp(int key);
    bool mouseDown(int buttonMask);
    bool mouseUp(int buttonMask);
    bool mouseMove(int x, int y);

    void draw(Graphics* graphics);

private:
    int measure(const String& text) const;
    std::vector<AppSubMenu*> menus() const;
    int titleAt(int x, int y) const;
    int itemAt(int x, int y) const;
    void openMenu(int index);
    void closeMenu();
    void moveHighlight(int step);
    bool isSelectable(int index) const;
    void fire(int index);
    void changed();
    void ensureFont();
    void tracePlaces() const;
    void shown();

    Application* m_app;
    RefPtr<OverlaySubMenu> m_appMenu;
    RefPtr<AppMenuBar> m_bar;
    Measure m_measure;
    ShowListener m_showListener;
    RefPtr<Font> m_font;
    bool m_fontTried = false;
    bool m_visible = false;
    int m_openMenu = -1;
    int m_highlight = -1;
    bool m_pressOnTitle = false;
    // The open menu came up as the pointer slid onto its title from another
    // one: the click that follows on that title is the one that chose it.
    bool m_openedBySliding = false;
    // Keys whose press the bar took: their releases are its too.
    std::vector<int> m_heldKeys;
    int m_x = -1;
    int m_y = -1;
};
