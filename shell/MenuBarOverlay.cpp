/*
 * Draws a menu bar with one drop-down menu over the picture and steers both by pointer and keys.
 * No layout is stored: titles and rows are worked out afresh from the menus for drawing, hit tests
 * and tracing, so these agree. What lasts between calls is mainly the open menu's index, the
 * highlighted row, the visible flag and the last pointer position, which mouseMove sets and the
 * press and release methods read. The input methods return true when they take the input. A chosen
 * row ends in fire, which closes the menu before it runs the command.
 */
#include "shell/MenuBarOverlay.h"

#include <SDL.h>
#include <algorithm>
#include <unistd.h>

#include "app/AppMenuItem.h"
#include "app/Application.h"
#include "app/MenuHandler.h"
#include "app/QuitMenuHandler.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "shell/HideMenuHandler.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlayMenuItem.h"
#include "shell/OverlaySubMenu.h"
#include "ui/ProgramTrace.h"

namespace {

constexpr int kTitlePadding = 10;
constexpr int kFirstTitleX = 4;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kItemPadding = 14;
constexpr int kMinMenuWidth = 140;
// Stands in for real text widths while there is neither a measuring function nor a font.
constexpr int kFallbackCharWidth = 7;
constexpr int kFontSize = 12;
// In front of every handler's slice of the depth range.
constexpr float kFrontDepth = 0.95f;

const Color kBarColour(0.92f, 0.92f, 0.92f, 0.96f);
const Color kMenuColour(0.97f, 0.97f, 0.97f, 0.98f);
const Color kDisabledTextColour(0.55f, 0.55f, 0.55f, 1.0f);
const Color kSeparatorColour(0.7f, 0.7f, 0.7f, 1.0f);
const Color kEdgeColour(0.55f, 0.55f, 0.55f, 1.0f);

// The command behind "Hide Others": iconifies the desktop's other windows.
class HideOthersMenuHandler : public MenuHandler {
public:
    void selected(Application* app) override { app->hideOthers(); }
};

} // namespace

// Builds the application's own menu, which is there whether or not a bar is set. Each handler's
// temporary RefPtr lets go at the end of its statement, so the item has to hold a reference of its
// own.
MenuBarOverlay::MenuBarOverlay(Application* app) : m_app(app) {
    m_appMenu = RefPtr<OverlaySubMenu>::adopt(new OverlaySubMenu());
    m_appMenu->setTitle("Bloopland");
    const RefPtr<OverlayMenuItem> hide = RefPtr<OverlayMenuItem>::adopt(new OverlayMenuItem());
    hide->setTitle("Hide");
    hide->setHandler(RefPtr<MenuHandler>::adopt(new HideMenuHandler()).get());
    m_appMenu->addItem(hide.get());
    const RefPtr<OverlayMenuItem> hideOthers =
        RefPtr<OverlayMenuItem>::adopt(new OverlayMenuItem());
    hideOthers->setTitle("Hide Others");
    hideOthers->setHandler(RefPtr<MenuHandler>::adopt(new HideOthersMenuHandler()).get());
    m_appMenu->addItem(hideOthers.get());
    m_appMenu->addSeparator();
    const RefPtr<OverlayMenuItem> quit = RefPtr<OverlayMenuItem>::adopt(new OverlayMenuItem());
    quit->setTitle("Quit");
    quit->setHandler(RefPtr<MenuHandler>::adopt(new QuitMenuHandler()).get());
    m_appMenu->addItem(quit.get());
}

MenuBarOverlay::~MenuBarOverlay() = default;

void MenuBarOverlay::setBar(AppMenuBar* bar) {
    m_bar = bar;
    // The open menu may have belonged to the old bar.
    if (m_openMenu >= 0) {
        closeMenu();
    }
    changed();
}

// An installed measuring function wins over the font, and the font over the fixed width per
// character. With neither, "Quit" measures 4 * 7 = 28.
int MenuBarOverlay::measure(const String& text) const {
    if (m_measure) {
        return m_measure(text);
    }
    if (m_font) {
        return m_font->getWidth(text);
    }
    return static_cast<int>(text.length()) * kFallbackCharWidth;
}

// The application's menu is always index 0, so the bar's menu i stands at i + 1; m_openMenu and
// titleAt count the same way. With no bar, or one of another type, the cast gives null and just
// the application's menu is listed. The pointers are borrowed and last only as long as the bar
// keeps its menus.
std::vector<AppSubMenu*> MenuBarOverlay::menus() const {
    std::vector<AppSubMenu*> result;
    result.push_back(m_appMenu.get());
    if (const OverlayMenuBar* bar = dynamic_cast<const OverlayMenuBar*>(m_bar.get())) {
        for (const RefPtr<AppSubMenu>& menu : bar->getMenus()) {
            result.push_back(menu.get());
        }
    }
    return result;
}

std::vector<MenuBarOverlay::Shown> MenuBarOverlay::getTitles() const {
    std::vector<Shown> result;
    int x = kFirstTitleX;
    for (AppSubMenu* menu : menus()) {
        Shown shown;
        shown.title = menu->getTitle();
        shown.box.left = x;
        shown.box.top = 0;
        // Padding goes on both sides, and the next title starts where this one ends. At the
        // fallback width "Bloopland" measures 63, so its box runs from 4 to 4 + 63 + 20 = 87 and
        // the next begins at 87.
        shown.box.right = x + measure(shown.title) + 2 * kTitlePadding;
        shown.box.bottom = kBarHeight;
        x = shown.box.right;
        result.push_back(shown);
    }
    return result;
}

// Gives one Shown for each entry, separators and nested menus included, so an index here is also
// an index into getEntries(); fire relies on that. The result is empty when no menu is open.
std::vector<MenuBarOverlay::Shown> MenuBarOverlay::getOpenItems() const {
    std::vector<Shown> result;
    const std::vector<AppSubMenu*> all = menus();
    if (m_openMenu < 0 || m_openMenu >= static_cast<int>(all.size())) {
        return result;
    }
    const OverlaySubMenu* menu = dynamic_cast<const OverlaySubMenu*>(all[m_openMenu]);
    if (menu == nullptr) {
        return result;
    }
    const Box title = getTitles()[m_openMenu].box;
    // The first pass finds one width for all rows, since the widest text decides it. At the
    // fallback width "Hide Others" needs 77 + 28 = 105, so the minimum of 140 holds. A separator's
    // empty text adds only the padding.
    int width = kMinMenuWidth;
    for (const OverlaySubMenu::Entry& entry : menu->getEntries()) {
        String text;
        if (entry.kind == OverlaySubMenu::Entry::kItem) {
            text = entry.item->getTitle();
        } else if (entry.kind == OverlaySubMenu::Entry::kSubMenu) {
            text = entry.subMenu->getTitle();
        }
        width = std::max(width, measure(text) + 2 * kItemPadding);
    }
    // Rows stack down from the bar's lower edge. In the application's menu, counted from that
    // edge, "Hide" takes 0 to 18, "Hide Others" 18 to 36, the separator 36 to 44 and "Quit" 44 to
    // 62.
    int y = kBarHeight;
    for (const OverlaySubMenu::Entry& entry : menu->getEntries()) {
        Shown shown;
        shown.box.left = title.left;
        shown.box.right = title.left + width;
        shown.box.top = y;
        if (entry.kind == OverlaySubMenu::Entry::kSeparator) {
            shown.separator = true;
            shown.enabled = false;
            y += kSeparatorHeight;
        } else if (entry.kind == OverlaySubMenu::Entry::kItem) {
            shown.title = entry.item->getTitle();
            // Asked afresh each time: a command may stand down while a
            // dialog shows.
            MenuHandler* handler = entry.item->getHandler();
            shown.enabled =
                entry.item->isEnabled() && (handler == nullptr || handler->isAvailable(m_app));
            y += kItemHeight;
        } else {
            // Nested menus are listed but not opened: no screen of the game
            // nests them.
            shown.title = entry.subMenu->getTitle();
            shown.enabled = false;
            y += kItemHeight;
        }
        shown.box.bottom = y;
        result.push_back(shown);
    }
    return result;
}

int MenuBarOverlay::titleAt(int x, int y) const {
    const std::vector<Shown> titles = getTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].box.contains(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MenuBarOverlay::itemAt(int x, int y) const {
    const std::vector<Shown> items = getOpenItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].box.contains(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Works on a fresh list, so a command that has become unavailable since the last draw is refused.
// Any index is accepted, including the -1 that itemAt and an empty highlight give.
bool MenuBarOverlay::isSelectable(int index) const {
    const std::vector<Shown> items = getOpenItems();
    return index >= 0 && index < static_cast<int>(items.size()) && items[index].enabled &&
           !items[index].separator;
}

// Unlike closeMenu, hides the bar even with the pointer over it. The early return saves a redraw
// when nothing is showing.
void MenuBarOverlay::dismiss() {
    if (!m_visible && m_openMenu < 0) {
        return;
    }
    m_visible = false;
    m_openMenu = -1;
    m_highlight = -1;
    m_pressOnTitle = false;
    changed();
}

// Also switches from one open menu to another. The sliding flag is cleared here, so mouseMove has
// to set it after this call. The index must be valid for menus().
void MenuBarOverlay::openMenu(int index) {
    m_openMenu = index;
    m_openedBySliding = false;
    m_highlight = -1;
    m_visible = true;
    changed();
    shown();
}

void MenuBarOverlay::closeMenu() {
    m_openMenu = -1;
    m_highlight = -1;
    m_pressOnTitle = false;
    // The bar stays only while the pointer is still over it.
    m_visible = m_y >= 0 && m_y < kBarHeight;
    changed();
}

// Steps to the next selectable row in the given direction, wrapping at the ends. The loop tries
// each row at most once, so a menu with nothing selectable leaves the highlight as it was.
void MenuBarOverlay::moveHighlight(int step) {
    const int count = static_cast<int>(getOpenItems().size());
    if (count == 0) {
        return;
    }
    int index = m_highlight;
    for (int tries = 0; tries < count; ++tries) {
        // Without a highlight, down starts at the first row and up at the last. Adding count keeps
        // the remainder from going negative: from row 0 of 4, up gives (0 - 1 + 4) % 4 = 3. From
        // row 1 of the application's menu, down meets the separator at 2 and goes on to 3.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (isSelectable(index)) {
            m_highlight = index;
            changed();
            return;
        }
    }
}

void MenuBarOverlay::fire(int index) {
    const std::vector<AppSubMenu*> all = menus();
    const OverlaySubMenu* menu =
        m_openMenu >= 0 ? dynamic_cast<const OverlaySubMenu*>(all[m_openMenu]) : nullptr;
    // Nothing closes when the row cannot be chosen, so Return without a highlight, or a release on
    // a greyed row, leaves the menu open. Past this check the entry is an item, because separators
    // and nested menus are never selectable.
    if (menu == nullptr || !isSelectable(index)) {
        return;
    }
    // Held for the call: a command may install a new bar (a screen switch)
    // and so release the bar, the item and the handler it is running from.
    const RefPtr<AppMenuBar> bar = m_bar;
    const RefPtr<OverlaySubMenu> keepMenu(const_cast<OverlaySubMenu*>(menu));
    const RefPtr<AppMenuItem> item = menu->getEntries()[index].item;
    const RefPtr<MenuHandler> handler(item->getHandler());
    const RefPtr<MenuBarOverlay> self(this);
    // The state is reset before the command runs, so whatever the command does to this overlay is
    // not overwritten afterwards. The bar goes too, even if the pointer is over it.
    m_openMenu = -1;
    m_highlight = -1;
    m_pressOnTitle = false;
    m_visible = false;
    changed();
    if (handler) {
        handler->selected(m_app);
    }
}

void MenuBarOverlay::changed() {
    m_app->requestRedraw();
}

void MenuBarOverlay::ensureFont() {
    Graphics* const graphics = m_app->getGraphics();
    // Without graphics the flag stays unset, so a later call tries again; once there is a renderer
    // the file is looked for a single time.
    if (m_fontTried || graphics == nullptr) {
        return;
    }
    m_fontTried = true;
    // A missing font file is fatal in the renderer; without it the shapes
    // still show.
    if (access(m_app->getResourcePath("VeraBd.ttf").c_str(), R_OK) == 0) {
        m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kFontSize));
    }
}

void MenuBarOverlay::tracePlaces() const {
    Graphics* const graphics = m_app->getGraphics();
    if (!ProgramTrace::enabled() || graphics == nullptr) {
        return;
    }
    const auto place = [graphics](const char* kind, const Shown& shown) {
        // A place is the centre of its box: one from 4 to 87 across is reported at 45.5.
        ProgramTrace::writePlace(
            kind, graphics, static_cast<float>(shown.box.left + shown.box.right) / 2.0f,
            static_cast<float>(shown.box.top + shown.box.bottom) / 2.0f, shown.title);
    };
    for (const Shown& title : getTitles()) {
        place("menu", title);
    }
    for (const Shown& item : getOpenItems()) {
        if (!item.separator) {
            place(item.enabled ? "item" : "item-off", item);
        }
    }
}

void MenuBarOverlay::shown() {
    // Measured with the font the bar is drawn in.
    ensureFont();
    tracePlaces();
    if (m_showListener) {
        m_showListener();
    }
}

// With no menu open only F10 is taken, and it opens the first menu.
bool MenuBarOverlay::keyDown(int key) {
    if (m_openMenu < 0 && key != SDLK_F10) {
        return false;
    }
    // Remembered so that keyUp can take the matching release even after this press has closed the
    // menu. Key repeats are not entered twice, as keyUp erases a single entry.
    if (std::find(m_heldKeys.begin(), m_heldKeys.end(), key) == m_heldKeys.end()) {
        m_heldKeys.push_back(key);
    }
    if (m_openMenu < 0) {
        openMenu(0);
        return true;
    }
    const int count = static_cast<int>(menus().size());
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_F10:
        closeMenu();
        break;
    case SDLK_UP:
        moveHighlight(-1);
        break;
    case SDLK_DOWN:
        moveHighlight(1);
        break;
    case SDLK_LEFT:
        // Wraps to the last menu from the first. count is at least 1, since the application's menu
        // is always listed, so the remainder is defined.
        openMenu((m_openMenu + count - 1) % count);
        break;
    case SDLK_RIGHT:
        openMenu((m_openMenu + 1) % count);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        fire(m_highlight);
        break;
    default:
        break;
    }
    // Every key belongs to the open menu.
    return true;
}

bool MenuBarOverlay::keyUp(int key) {
    const auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), key);
    if (held != m_heldKeys.end()) {
        m_heldKeys.erase(held);
        return true;
    }
    // The release of a key pressed before the menu opened is taken as well while the menu is open.
    return m_openMenu >= 0;
}

bool MenuBarOverlay::mouseDown(int buttonMask) {
    if (m_openMenu >= 0) {
        const int title = titleAt(m_x, m_y);
        if (title >= 0) {
            // A click on the open menu's title closes it, unless the pointer slid there from
            // another title. That first click keeps the menu open and clears the flag, so a second
            // one closes it.
            if (title == m_openMenu && !m_openedBySliding) {
                closeMenu();
            } else {
                if (title != m_openMenu) {
                    openMenu(title);
                }
                m_openedBySliding = false;
                m_pressOnTitle = true;
            }
            return true;
        }
        if (itemAt(m_x, m_y) < 0) {
            // A click outside closes the menu and goes no further.
            closeMenu();
        }
        // A press on a row only claims the click; the command fires on release, in mouseUp.
        return true;
    }
    // Buttons other than mask 1 open nothing, but a press on the visible bar is still taken, so it
    // does not reach what lies beneath.
    if (!m_visible || buttonMask != 1) {
        return m_visible && m_y >= 0 && m_y < kBarHeight;
    }
    const int title = titleAt(m_x, m_y);
    if (title >= 0) {
        openMenu(title);
        m_pressOnTitle = true;
        return true;
    }
    return m_y >= 0 && m_y < kBarHeight;
}

bool MenuBarOverlay::mouseUp(int buttonMask) {
    (void)buttonMask;
    if (m_openMenu < 0) {
        const bool taken = m_pressOnTitle;
        m_pressOnTitle = false;
        return taken;
    }
    // Acts on whatever row is under the pointer at release, so pressing a title, dragging down and
    // letting go on a row chooses it in one gesture.
    const int item = itemAt(m_x, m_y);
    if (item >= 0) {
        fire(item);
        return true;
    }
    // The release of the click that opened the menu leaves it open.
    m_pressOnTitle = false;
    return true;
}

bool MenuBarOverlay::mouseMove(int x, int y) {
    // Stored before anything else: the press and release methods get no position of their own, and
    // closeMenu reads m_y to decide whether the bar stays.
    m_x = x;
    m_y = y;
    if (m_openMenu >= 0) {
        const int title = titleAt(x, y);
        if (title >= 0 && title != m_openMenu) {
            openMenu(title);
            m_openedBySliding = true;
        }
        const int item = itemAt(x, y);
        // Separators, greyed rows and the space outside the menu all clear the highlight.
        const int highlight = isSelectable(item) ? item : -1;
        if (highlight != m_highlight) {
            m_highlight = highlight;
            changed();
        }
        return true;
    }
    // 800 stands in for the width while there is no renderer to ask.
    const int width =
        m_app->getGraphics() != nullptr ? m_app->getGraphics()->getLogicalWidth() : 800;
    const bool overBar = y >= 0 && y < kBarHeight && x >= 0 && x < width;
    if (!m_visible && y >= 0 && y < kRevealHeight) {
        m_visible = true;
        changed();
        shown();
        // With no menu open, moves are passed on even when they show or hide the bar.
        return false;
    }
    if (m_visible && !overBar) {
        m_visible = false;
        changed();
    }
    return false;
}

void MenuBarOverlay::draw(Graphics* graphics) {

    if (!m_visible && m_openMenu < 0) {
        return;
    }
    ensureFont();
    graphics->pushMatrix();
    graphics->loadIdentity();
    graphics->translate(Vector3(0.0f, 0.0f, kFrontDepth));
    // Flattens everything drawn here into a thin slice at the front depth.
    graphics->scale(Vector3(1.0f, 1.0f, 0.01f));
    Box bar;
    bar.right = graphics->getLogicalWidth();
    bar.bottom = kBarHeight;
    fillBox(graphics, bar, kBarColour);
    Box edge = bar;
    edge.top = kBarHeight - 1;
    fillBox(graphics, edge, kEdgeColour);
    const std::vector<Shown> titles = getTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        const bool open = static_cast<int>(i) == m_openMenu;
        if (open) {
            fillBox(graphics, titles[i].box, OverlayPalette::kHighlight);
        }
        if (m_font) {
            // The height comes from a fixed sample, not the title, so titles with and without
            // descenders share one line. The text position below is passed negated: a box starting
            // at 4 gives x = -14.
            const int textY = (kBarHeight - m_font->getHeight("Ag")) / 2;
            graphics->drawText(titles[i].title, m_font.get(),
                               open ? OverlayPalette::kHighlightText : OverlayPalette::kText,
                               Vector3(static_cast<float>(-(titles[i].box.left + kTitlePadding)),
                                       static_cast<float>(-textY), 0));
        }
    }
    const std::vector<Shown> items = getOpenItems();
    if (!items.empty()) {
        Box menu = items.front().box;
        menu.bottom = items.back().box.bottom + 2;
        // The outline is filled first, one unit larger to the left, right and bottom, so the menu
        // drawn over it leaves a thin rim. The top gets none, as it meets the bar's own edge line.
        Box outline = menu;
        outline.left -= 1;
        outline.right += 1;
        outline.bottom += 1;
        fillBox(graphics, outline, kEdgeColour);
        fillBox(graphics, menu, kMenuColour);
        for (size_t i = 0; i < items.size(); ++i) {
            const Shown& item = items[i];
            if (item.separator) {
                Box line = item.box;
                line.left += 4;
                line.right -= 4;
                // The line sits halfway down the 8-unit row, 4 below its top, and is 1 high.
                line.top += kSeparatorHeight / 2;
                line.bottom = line.top + 1;
                fillBox(graphics, line, kSeparatorColour);
                continue;
            }
            const bool lit = static_cast<int>(i) == m_highlight;
            if (lit) {
                fillBox(graphics, item.box, OverlayPalette::kHighlight);
            }
            if (m_font) {
                const int textY = (kItemHeight - m_font->getHeight("Ag")) / 2;
                // Disabled is tested before lit, because a command may have become unavailable
                // since its row was highlighted.
                const Color& colour =
                    !item.enabled ? kDisabledTextColour
                                  : (lit ? OverlayPalette::kHighlightText : OverlayPalette::kText);
                graphics->drawText(item.title, m_font.get(), colour,
                                   Vector3(static_cast<float>(-(item.box.left + kItemPadding)),
                                           static_cast<float>(-(item.box.top + textY)), 0));
            }
        }
    }
    graphics->popMatrix();
}
