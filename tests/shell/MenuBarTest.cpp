// The menu model, the in-window bar that shows it, and the hot keys, over
// the application with fakes.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/FileSelectHandler.h"
#include "app/LoadingActivator.h"
#include "app/WindowMenu.h"
#include "shell/MenuBarOverlay.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlaySubMenu.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TraceCapture.h"
#include "ui/ProgramTrace.h"

namespace {

// Exercises the menu tree, the bar drawn over the window and the command keys, using a real
// application with fake graphics, platform and events. A test builds a tree from objects its bar
// creates, installs it with `setMenuBar`, and reads back the boxes the overlay laid out in order
// to aim the pointer. Helpers only queue events, so the overlay's state is read after an
// `iterate()`. The bar starts hidden: the pointer has to touch the top edge, or F10 be pressed,
// before a menu can be opened. Handlers count into integers owned by the test, and a logging input
// handler behind the menu shows which events got past it.
class CountingHandler : public MenuHandler {
public:
    explicit CountingHandler(int& count, std::function<void(Application*)> action = nullptr)
        : m_count(count), m_action(std::move(action)) {}
    void selected(Application* app) override {
        ++m_count;
        if (m_action) {
            m_action(app);
        }
    }

private:
    int& m_count;
    std::function<void(Application*)> m_action;
};

// `adopt` takes over the reference that `createMenuItem` already counted; counting a second one
// would keep the item alive for good. The item holds its handler, so callers may pass the pointer
// of a temporary.
RefPtr<AppMenuItem> newItem(AppMenuBar* bar, const char* title, MenuHandler* handler = nullptr) {
    RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
    item->setTitle(title);
    item->setHandler(handler);
    return item;
}

// Lists rows in display order, with "-" for a separator and ">" before a nested menu, so one
// comparison checks order and kind.
std::vector<std::string> shownTitles(const OverlaySubMenu* menu) {
    std::vector<std::string> result;
    for (const OverlaySubMenu::Entry& entry : menu->getEntries()) {
        // The kind is tested first because it decides which of `item` and `subMenu` may be
        // followed; a separator row uses neither.
        if (entry.kind == OverlaySubMenu::Entry::kSeparator) {
            result.push_back("-");
        } else if (entry.kind == OverlaySubMenu::Entry::kItem) {
            result.push_back(entry.item->getTitle().c_str());
        } else {
            result.push_back(std::string(">") + entry.subMenu->getTitle().c_str());
        }
    }
    return result;
}

// Every character 10 units wide: titles are 2 * 10 padding wider.
int tenPerChar(const String& text) {
    // Fixed widths make the boxes independent of any font. "Game" measures 40, and its title box
    // is 60 wide with the padding.
    return static_cast<int>(text.length()) * 10;
}

// The standard tree is one menu, "Game", with four rows: "First" is 0, the disabled "Off" is 1,
// the separator is 2 and "Last" is 3. Tests index the overlay's rows by these numbers.
struct MenuHarness {
    MenuHarness() {
        // A plain pointer: the application owns the overlay, and `h` lives as long as this struct
        // does.
        overlay = h.app->getMenuOverlay();
        overlay->setMeasure(tenPerChar);
        bar = RefPtr<AppMenuBar>::adopt(h.app->createMenuBar());
        game = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
        game->setTitle("Game");
        first = newItem(bar.get(), "First", make<CountingHandler>(firstCount).get());
        off = newItem(bar.get(), "Off", make<CountingHandler>(offCount).get());
        off->setEnabled(false);
        last = newItem(bar.get(), "Last", make<CountingHandler>(lastCount).get());
        game->addItem(first.get());
        game->addItem(off.get());
        game->addSeparator();
        game->addItem(last.get());
        bar->addSubMenu(game.get());
        h.app->setMenuBar(bar.get());
    }

    // Motion to logical (x, y) under the 800 x 600 window, where pixels and
    // units agree.
    void moveTo(int x, int y) { h.events.push(ScriptedEventSource::motion(x, y)); }
    // No motion is sent, so the click falls where the last `moveTo` left the pointer.
    void click() {
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    }
    // Sends both halves, since a menu command fires on the press and the release that follows must
    // be accounted for too.
    void key(int sym) {
        h.events.push(ScriptedEventSource::keyDown(sym));
        h.events.push(ScriptedEventSource::keyUp(sym));
    }
    // The midpoint in whole units: a box from 114 to 174 gives 144.
    static int centreX(const MenuBarOverlay::Shown& s) { return (s.box.left + s.box.right) / 2; }
    static int centreY(const MenuBarOverlay::Shown& s) { return (s.box.top + s.box.bottom) / 2; }
    // Leaves the pointer on the "Game" title with the menu open. Later clicks that send no motion
    // therefore hit the title.
    void openGame() {
        // Touches the top edge to bring up the bar. The iterate has to follow, so that the bar is
        // showing before the title is clicked.
        moveTo(5, 2);
        h.iterate();
        // Index 0 is the overlay's own menu, so the first installed menu is 1.
        const MenuBarOverlay::Shown title = overlay->getTitles()[1];
        moveTo(centreX(title), centreY(title));
        click();
        h.iterate();
    }

    // Declared first and so destroyed last, after the references below are dropped.
    AppHarness h;
    MenuBarOverlay* overlay = nullptr;
    RefPtr<AppMenuBar> bar;
    RefPtr<AppSubMenu> game;
    RefPtr<AppMenuItem> first;
    RefPtr<AppMenuItem> off;
    RefPtr<AppMenuItem> last;
    // The handlers hold references to these counts, so the harness must stay where it was built
    // and not be copied.
    int firstCount = 0;
    int offCount = 0;
    int lastCount = 0;
};

} // namespace

TEST(MenuModel, KeepsOrderTitlesEnabledStateSeparatorsAndNesting) {
    // A bar on its own, without an application: the model needs no window to keep its tree.
    OverlayMenuBar bar;
    const RefPtr<AppSubMenu> menu = RefPtr<AppSubMenu>::adopt(bar.createSubMenu());
    const RefPtr<AppSubMenu> nested = RefPtr<AppSubMenu>::adopt(bar.createSubMenu());
    EXPECT_EQ(String(), menu->getTitle());
    menu->setTitle("Timer");
    nested->setTitle("More");
    const RefPtr<AppMenuItem> a = newItem(&bar, "A");
    const RefPtr<AppMenuItem> b = newItem(&bar, "B");
    EXPECT_TRUE(a->isEnabled()) << "items are enabled when created";
    b->setEnabled(false);
    menu->addItem(a.get());
    menu->addSeparator();
    menu->addSubMenu(nested.get());
    menu->addItem(b.get());
    bar.addSubMenu(menu.get());

    // An unchecked cast. It is valid because an OverlayMenuBar makes its sub menus as
    // OverlaySubMenu objects.
    const OverlaySubMenu* shown = static_cast<OverlaySubMenu*>(menu.get());
    EXPECT_EQ((std::vector<std::string>{"A", "-", ">More", "B"}), shownTitles(shown));
    ASSERT_EQ(2u, shown->getItems().size()) << "separators and menus are not items";
    // Index 1 is "B": the item list skips the separator and the nested menu, which the displayed
    // rows do count.
    EXPECT_FALSE(shown->getItems()[1]->isEnabled());
    ASSERT_EQ(1u, shown->getSubMenus().size());
    EXPECT_EQ(1u, bar.getMenus().size());
    EXPECT_EQ(String("Timer"), bar.getMenus()[0]->getTitle());
}

// The index is a position among the displayed rows. With "a", "-", "b" in place, 2 puts the new
// item between the separator and "b". An index of 99 is brought down to 3, the end, and -5 up to
// 0.
TEST(MenuModel, InsertItemCountsSeparatorsAndClampsItsIndex) {
    const struct {
        int index;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"new", "a", "-", "b"}}, {1, {"a", "new", "-", "b"}},  {2, {"a", "-", "new", "b"}},
        {3, {"a", "-", "b", "new"}}, {99, {"a", "-", "b", "new"}}, {-5, {"new", "a", "-", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        OverlayMenuBar bar;
        const RefPtr<AppSubMenu> menu = RefPtr<AppSubMenu>::adopt(bar.createSubMenu());
        menu->addItem(newItem(&bar, "a").get());
        menu->addSeparator();
        menu->addItem(newItem(&bar, "b").get());
        menu->insertItem(newItem(&bar, "new").get(), c.index);
        const OverlaySubMenu* shown = static_cast<OverlaySubMenu*>(menu.get());
        EXPECT_EQ(c.shown, shownTitles(shown));
        // The item list records the inserted item last, wherever it shows.
        EXPECT_EQ(String("new"), shown->getItems().back()->getTitle());
    }
}

TEST(MenuModel, InstallingTheNextBarReleasesTheWholeOldTree) {
    AppHarness h;
    bool destroyed = false;
    // Reports its own destruction through the flag. Since the handler hangs at the very end of the
    // tree, its end shows that bar, menu and item let go as well.
    struct Watched : public MenuHandler {
        bool* flag;
        explicit Watched(bool* f) : flag(f) {}
        ~Watched() override { *flag = true; }
        void selected(Application*) override {}
    };
    {
        const RefPtr<AppMenuBar> bar = RefPtr<AppMenuBar>::adopt(h.app->createMenuBar());
        const RefPtr<AppSubMenu> menu = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
        menu->addItem(newItem(bar.get(), "x", make<Watched>(&destroyed).get()).get());
        bar->addSubMenu(menu.get());
        h.app->setMenuBar(bar.get());
        // The same bar again keeps it.
        h.app->setMenuBar(bar.get());
    }
    EXPECT_FALSE(destroyed) << "the installed bar holds its tree";
    const RefPtr<AppMenuBar> next = RefPtr<AppMenuBar>::adopt(h.app->createMenuBar());
    h.app->setMenuBar(next.get());
    // Only one reference chain led to the handler, from the application through bar, menu and
    // item, so replacing the bar must end it.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(next.get(), h.app->getMenuBar());
}

TEST(MenuModel, SetHandlerReplacesReleasesAndClears) {
    OverlayMenuBar bar;
    int count = 0;
    const RefPtr<AppMenuItem> item = newItem(&bar, "x");
    const RefPtr<MenuHandler> a = make<CountingHandler>(count);
    item->setHandler(a.get());
    // One reference is the test's and one is the item's.
    EXPECT_EQ(2, a->getRefCount());
    item->setHandler(a.get());
    EXPECT_EQ(2, a->getRefCount()) << "the same handler again changes nothing";
    item->setHandler(nullptr);
    // Clearing gives back the item's reference and leaves the test's.
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(nullptr, item->getHandler());
}

TEST(MenuOverlay, TheMinimalBarsExitEndsTheLoopAfterTheIteration) {
    AppHarness h;
    MenuBarOverlay* overlay = h.app->getMenuOverlay();
    ASSERT_NE(nullptr, overlay);
    // No bar was installed here, yet there are two titles: the overlay's own menu and "File" from
    // the bar the application starts with.
    const std::vector<MenuBarOverlay::Shown> titles = overlay->getTitles();
    ASSERT_EQ(2u, titles.size());
    EXPECT_EQ(String("Bloopland"), titles[0].title);
    EXPECT_EQ(String("File"), titles[1].title);

    Log log;
    const RefPtr<LoggingUpdate> update = make<LoggingUpdate>(log, "u");
    h.app->addUpdateHandler(update.get());
    // Reveals the bar at the top edge. The motion to the title and the click follow in the same
    // drain, so the bar has to answer between two events, without waiting for a frame.
    h.events.push(ScriptedEventSource::motion(5, 2));
    h.events.push(ScriptedEventSource::motion((titles[1].box.left + titles[1].box.right) / 2, 10));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    h.iterate();
    // Read after the iterate, since the menu has rows to report only once the click has opened it.
    const std::vector<MenuBarOverlay::Shown> items = overlay->getOpenItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(String("Exit"), items[0].title);
    h.events.push(ScriptedEventSource::motion(items[0].box.left + 5, items[0].box.top + 5));
    h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
    h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
    // Drops the update line of the iterate above, so the single line expected below belongs to
    // `run()`.
    log.clear();
    // The queued click on Exit is handled in the first iteration. Quitting lets that iteration
    // finish, so one update is logged before the loop returns.
    h.app->run();
    EXPECT_FALSE(h.app->isRunning());
    EXPECT_EQ(1u, log.size()) << "the iteration that chose Exit still ran its updates";
}

TEST(MenuOverlay, HitTestFollowsTheMeasuredTitles) {
    MenuHarness m;
    const std::vector<MenuBarOverlay::Shown> titles = m.overlay->getTitles();
    ASSERT_EQ(2u, titles.size());
    // "Bloopland" = 9 chars: 4 + 90 + 20; "Game" follows.
    EXPECT_EQ(4, titles[0].box.left);
    EXPECT_EQ(114, titles[0].box.right);
    EXPECT_EQ(114, titles[1].box.left);
    // "Game" is 4 characters, 40 plus 20 of padding, so its box runs from 114 to 174 with no gap
    // after the first title.
    EXPECT_EQ(174, titles[1].box.right);
    m.openGame();
    ASSERT_TRUE(m.overlay->isMenuOpen());
    EXPECT_EQ(1, m.overlay->getOpenMenu());
    const std::vector<MenuBarOverlay::Shown> items = m.overlay->getOpenItems();
    ASSERT_EQ(4u, items.size());
    // Rows start at 20 under the bar and are 18 high, while a separator takes 8: 20 to 38, 38 to
    // 56, 56 to 64, 64 to 82. A separator reports itself as not enabled.
    const struct {
        int index;
        int top;
        int bottom;
        bool enabled;
    } rows[] = {{0, 20, 38, true}, {1, 38, 56, false}, {2, 56, 64, false}, {3, 64, 82, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(114, items[r.index].box.left);
        EXPECT_EQ(r.top, items[r.index].box.top);
        EXPECT_EQ(r.bottom, items[r.index].box.bottom);
        EXPECT_EQ(r.enabled, items[r.index].enabled);
    }
}

TEST(MenuOverlay, ReleaseOverAnEnabledItemFiresItOnce) {
    MenuHarness m;
    m.openGame();
    const std::vector<MenuBarOverlay::Shown> items = m.overlay->getOpenItems();
    // Disabled and separator rows do nothing and keep the menu open.
    for (int row : {1, 2}) {
        m.moveTo(MenuHarness::centreX(items[row]), MenuHarness::centreY(items[row]));
        m.click();
        m.h.iterate();
        EXPECT_TRUE(m.overlay->isMenuOpen());
    }
    EXPECT_EQ(0, m.offCount);
    m.moveTo(MenuHarness::centreX(items[3]), MenuHarness::centreY(items[3]));
    m.click();
    m.h.iterate();
    EXPECT_EQ(1, m.lastCount);
    EXPECT_EQ(0, m.firstCount);
    EXPECT_FALSE(m.overlay->isMenuOpen());
}

TEST(MenuOverlay, AnItemWithoutAHandlerClosesTheMenuAndDoesNothingElse) {
    MenuHarness m;
    // Takes away the counting handler the harness gave this item. The item stays enabled, so the
    // click counts as a choice and closes the menu.
    m.first->setHandler(nullptr);
    m.openGame();
    const MenuBarOverlay::Shown item = m.overlay->getOpenItems()[0];
    m.moveTo(MenuHarness::centreX(item), MenuHarness::centreY(item));
    m.click();
    m.h.iterate();
    EXPECT_FALSE(m.overlay->isMenuOpen());
    EXPECT_EQ(0, m.firstCount + m.offCount + m.lastCount);
}

TEST(MenuOverlay, ItsOwnMenuHidesTheGameOrTheOtherWindowsOrQuits) {
    const struct {
        const char* item;
        const char* platformCall;
        bool quits;
    } cases[] = {
        {"Hide", "hide", false},
        {"Hide Others", "hideOthers", false},
        {"Quit", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        MenuHarness m;
        m.moveTo(5, 2);
        m.h.iterate();
        // Title 0 is the overlay's own menu, which is there beside the installed "Game".
        const MenuBarOverlay::Shown title = m.overlay->getTitles()[0];
        m.moveTo(MenuHarness::centreX(title), MenuHarness::centreY(title));
        m.click();
        m.h.iterate();
        std::vector<std::string> shown;
        // Picked out by title while the rows are listed, so the click does not depend on a row
        // number.
        MenuBarOverlay::Shown chosen;
        for (const MenuBarOverlay::Shown& item : m.overlay->getOpenItems()) {
            shown.push_back(item.separator ? "-" : item.title.c_str());
            if (item.title == String(c.item)) {
                chosen = item;
            }
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"Hide", "Hide Others", "-", "Quit"}));
        // Forgets earlier platform calls, so the counts below come from the chosen item alone.
        m.h.platform.clearCalls();
        m.moveTo(MenuHarness::centreX(chosen), MenuHarness::centreY(chosen));
        m.click();
        if (c.quits) {
            // The loop returns only once the item has quit it.
            m.h.app->run();
        } else {
            m.h.iterate();
        }
        const std::string call = c.platformCall != nullptr ? c.platformCall : "";
        // The "Hide Others" row expects 0 here, so the count has to match the whole call name and
        // not its beginning.
        EXPECT_EQ(m.h.platform.count("hide"), call == "hide" ? 1 : 0);
        EXPECT_EQ(m.h.platform.count("hideOthers"), call == "hideOthers" ? 1 : 0);
        EXPECT_FALSE(m.overlay->isMenuOpen());
    }
}

TEST(MenuOverlay, KeysWorkAnOpenMenuAndEscapeOrAClickOutsideIsConsumed) {
    MenuHarness m;
    Log log;
    // Stands behind the menu for the whole test; a line in its log means that an event got past
    // the overlay.
    const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "h");
    m.h.app->addInputHandler(behind.get());

    // F10 opens the first menu; Right moves to "Game"; Down skips nothing
    // to "First", Down again skips the disabled item and the separator.
    m.key(SDLK_F10);
    m.key(SDLK_RIGHT);
    m.key(SDLK_DOWN);
    m.key(SDLK_DOWN);
    m.h.iterate();
    EXPECT_EQ(1, m.overlay->getOpenMenu());
    // The highlight is a row number that counts the disabled item and the separator, so "Last" is
    // 3.
    EXPECT_EQ(3, m.overlay->getHighlight());
    m.key(SDLK_RETURN);
    m.h.iterate();
    EXPECT_EQ(1, m.lastCount);
    // Return fires on its press and closes the menu, yet the log must be empty after its release
    // too. The overlay therefore has to swallow the release that belongs to a press it used.
    EXPECT_TRUE(log.empty()) << "keys of an open menu reach no handler";

    m.openGame();
    m.key(SDLK_ESCAPE);
    m.h.iterate();
    EXPECT_FALSE(m.overlay->isMenuOpen());
    m.openGame();
    // Only what the closing click lets through is of interest, so lines from the steps before are
    // dropped.
    log.clear();
    m.moveTo(600, 400);
    m.click();
    m.h.iterate();
    EXPECT_FALSE(m.overlay->isMenuOpen());
    // Motions may be passed on, so the lines are searched for button events instead of expecting
    // an empty log.
    for (const std::string& line : log) {
        EXPECT_EQ(std::string::npos, line.find("press")) << "the closing click went on: " << line;
        EXPECT_EQ(std::string::npos, line.find("release")) << "its release went on: " << line;
    }
    // The next click reaches the screen again.
    m.click();
    m.h.iterate();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "h press 1 0"));
}

TEST(MenuOverlay, TheFirstClickAfterAMenuClosesLandsWhereThePointerStands) {
    // An open menu takes every motion, so the screen behind still thinks the
    // pointer is where the menu was opened: a player who closed the menu by
    // clicking a button, then clicks it again without moving, must not lose
    // that click.
    enum Close { kClickOutside, kEscape, kItemFired };
    const struct {
        const char* name;
        Close close;
    } cases[] = {
        {"a click outside", kClickOutside},
        {"Escape", kEscape},
        {"an item fired", kItemFired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHarness m;
        Log log;
        const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "h");
        m.h.app->addInputHandler(behind.get());
        m.openGame();
        ASSERT_TRUE(m.overlay->isMenuOpen());
        int x = 600;
        int y = 400;
        // Firing an item needs the pointer on its row; the other two ways of closing use a point
        // away from the menu.
        if (c.close == kItemFired) {
            const MenuBarOverlay::Shown item = m.overlay->getOpenItems()[0];
            x = MenuHarness::centreX(item);
            y = MenuHarness::centreY(item);
        }
        m.moveTo(x, y);
        if (c.close == kEscape) {
            m.key(SDLK_ESCAPE);
        } else {
            m.click();
        }
        m.h.iterate();
        ASSERT_FALSE(m.overlay->isMenuOpen());
        EXPECT_EQ(c.close == kItemFired ? 1 : 0, m.firstCount);
        // What the closing itself let through is not judged here; the next click alone is.
        log.clear();
        m.click();
        m.h.iterate();
        // The application repeats the pointer's position ahead of the press. The order matters,
        // because a screen decides what a press hits from the last motion it was told about.
        const std::string place = "h move " + std::to_string(x) + " " + std::to_string(y) + " 0 0";
        EXPECT_EQ(log, (Log{place, "h press 1 0", "h release 1"}));
        // Told once: the click after it needs no reminder.
        log.clear();
        m.click();
        m.h.iterate();
        EXPECT_EQ(log, (Log{"h press 1 0", "h release 1"}));
    }
}

TEST(MenuOverlay, TheTopEdgeRevealsTheBarWithARedrawAndLeavingHidesIt) {
    MenuHarness m;
    EXPECT_FALSE(m.overlay->isVisible());
    // At y 10 the pointer is where the bar would be, since rows begin at 20, but a hidden bar
    // comes out only for the narrow strip at the very top.
    m.moveTo(300, 10);
    m.h.iterate();
    EXPECT_FALSE(m.overlay->isVisible()) << "below the reveal strip";
    // Cleared so that the one frame counted below is the one the reveal asked for.
    m.h.graphics->clearCalls();
    m.moveTo(300, 3);
    m.h.iterate();
    EXPECT_TRUE(m.overlay->isVisible());
    EXPECT_EQ(1, m.h.graphics->count("present")) << "the bar's appearance asks for a redraw";
    EXPECT_GT(m.h.graphics->count("fillRect"), 0);
    // Showing and hiding use different limits: 15 would not reveal a hidden bar but keeps a shown
    // one. With a single limit the bar would vanish as the pointer moved down to a title.
    m.moveTo(300, 15);
    m.h.iterate();
    EXPECT_TRUE(m.overlay->isVisible()) << "stays while the pointer is over it";
    m.moveTo(300, 200);
    m.h.iterate();
    EXPECT_FALSE(m.overlay->isVisible());
}

TEST(MenuOverlay, RoutingFollowsTheBarStateAndTheInertRules) {
    // Writes nothing, so the panel's outcome cannot add lines to the log being checked.
    struct Silent : public FileSelectHandler {
        void fileSelected(String) override {}
        void cancelled() override {}
    };
    enum Block { kNothing, kCaptured, kPanel };
    enum Bar { kHidden, kShown, kOpen };
    // A shown bar takes the press beneath the pointer but leaves keys alone, while an open menu
    // takes both. Capturing the mouse turns the menu off, so both reach the handlers; a panel also
    // turns it off but keeps both for itself.
    const struct {
        const char* name;
        Bar bar;
        Block block;
        bool keyReachesHandlers;
        bool pressReachesHandlers;
    } cases[] = {
        {"hidden", kHidden, kNothing, true, true},
        {"shown, press on the bar", kShown, kNothing, true, false},
        {"open", kOpen, kNothing, false, false},
        {"open, then captured", kOpen, kCaptured, true, true},
        {"shown, then a panel", kShown, kPanel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHarness m;
        Log log;
        const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "h");
        m.h.app->addInputHandler(behind.get());
        if (c.bar == kShown) {
            // Leaves the pointer on the bar, which is why the press in these rows does not reach
            // the handlers.
            m.moveTo(5, 2);
            m.h.iterate();
        } else if (c.bar == kOpen) {
            m.openGame();
        }
        if (c.block == kCaptured) {
            m.h.app->captureMouse(true);
        } else if (c.block == kPanel) {
            // The panel's overlay swallows input itself; the bar must be off.
            m.h.app->showOpenDialog("m", "*", make<Silent>().get());
        }
        // Comes after the set-up, whose own events may already have been logged.
        log.clear();
        m.h.events.push(ScriptedEventSource::keyDown(SDLK_a));
        m.h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        m.h.iterate();
        // 97 is the code of the "a" key. Comparing the two booleans checks both directions, so a
        // row that expects silence fails if the key gets through.
        EXPECT_EQ(c.keyReachesHandlers, std::count(log.begin(), log.end(), "h down 97 0 0") == 1);
        EXPECT_EQ(c.pressReachesHandlers, std::count(log.begin(), log.end(), "h press 1 0") == 1);
        if (c.block != kNothing) {
            EXPECT_FALSE(m.overlay->isVisible()) << "inert means hidden";
            EXPECT_TRUE(m.h.app->isMenuBarInert());
        }
        if (c.block == kPanel) {
            // Ends the panel as cancelled, so the harness is not taken down with one still open.
            SDLApplication::completeFileDialog(m.h.app.get(), false, String());
        }
    }
}

// The menu command and both window resizes ask for a size within one drain. The requests have to
// be collected and applied once, after the queue is empty.
TEST(MenuOverlay, ASizeCommandAndTwoResizesInOneDrainGiveOneModeChangeAfterIt) {
    MenuHarness m;
    const RefPtr<AppSubMenu> window = RefPtr<AppSubMenu>::adopt(m.bar->createSubMenu());
    window->setTitle("Window");
    window->addItem(
        newItem(m.bar.get(), "Medium", make<ResetMedWindowSizeMenuHandler>().get()).get());
    m.bar->addSubMenu(window.get());
    m.h.app->setMenuBar(m.bar.get());
    Log log;
    const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "h");
    m.h.app->addInputHandler(behind.get());

    m.key(SDLK_F10);
    m.key(SDLK_LEFT); // wraps to "Window", the last menu
    m.key(SDLK_DOWN);
    m.h.iterate();
    // Index 2 is "Window", after the overlay's own menu and "Game".
    ASSERT_EQ(2, m.overlay->getOpenMenu());
    // Removes the mode set at the start from the record, so just the changes of this drain are
    // counted.
    m.h.graphics->clearCalls();
    // The press alone fires the command, which puts its size request ahead of the two resizes.
    m.h.events.push(ScriptedEventSource::keyDown(SDLK_RETURN));
    m.h.events.push(ScriptedEventSource::resize(900, 675));
    m.h.events.push(ScriptedEventSource::resize(1100, 825));
    // Waits in the queue behind the size requests, to show that they do not cost later events. Its
    // code, 120, is in the line looked for below.
    m.h.events.push(ScriptedEventSource::keyUp(SDLK_x));
    m.h.iterate();
    EXPECT_EQ(1, m.h.graphics->callsStartingWith("mode").size() == 1 ? 1 : 0)
        << "exactly one mode change";
    const std::vector<std::string> modes = m.h.graphics->callsStartingWith("mode");
    ASSERT_EQ(1u, modes.size());
    EXPECT_EQ("mode 1100 825", modes[0]) << "the last request of the drain wins";
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "h up 120"))
        << "the key-up behind them still arrives";
}

// The command takes away the tree it belongs to while it is running. Something besides that tree
// has to hold the handler until `selected` returns.
TEST(MenuOverlay, ACommandThatInstallsANewBarOrDropsItsOwnIsSafe) {
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "installs a new bar" : "drops its own bar");
        AppHarness h;
        MenuBarOverlay* overlay = h.app->getMenuOverlay();
        int count = 0;
        bool handlerGone = false;
        struct Switching : public MenuHandler {
            int& count;
            bool& gone;
            bool replace;
            Switching(int& c, bool& g, bool r) : count(c), gone(g), replace(r) {}
            ~Switching() override { gone = true; }
            // Setting the bar releases the old tree at once, so from here on the overlay's
            // reference is what keeps this object alive.
            void selected(Application* app) override {
                app->setMenuBar(
                    RefPtr<AppMenuBar>::adopt(replace ? app->createMenuBar() : nullptr).get());
                // Still here: the overlay holds this handler for the call.
                ++count;
            }
        };
        {
            // Only the installed bar holds the tree.
            const RefPtr<AppMenuBar> bar = RefPtr<AppMenuBar>::adopt(h.app->createMenuBar());
            const RefPtr<AppSubMenu> menu = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
            menu->setTitle("Go");
            menu->addItem(
                newItem(bar.get(), "Switch", make<Switching>(count, handlerGone, replace).get())
                    .get());
            bar->addSubMenu(menu.get());
            h.app->setMenuBar(bar.get());
        }
        // F10 opens the overlay's own menu, Right moves to "Go", Down highlights "Switch" and
        // Return fires it, all on key-downs in one drain.
        h.events.push(ScriptedEventSource::keyDown(SDLK_F10));
        h.events.push(ScriptedEventSource::keyDown(SDLK_RIGHT));
        h.events.push(ScriptedEventSource::keyDown(SDLK_DOWN));
        h.events.push(ScriptedEventSource::keyDown(SDLK_RETURN));
        h.iterate();
        EXPECT_EQ(1, count);
        EXPECT_TRUE(handlerGone) << "the old tree goes once the call is over";
        EXPECT_FALSE(overlay->isMenuOpen());
        // The new bar is empty and in the other round there is none, so in both the overlay's own
        // title is all that is left.
        EXPECT_EQ(1u, overlay->getTitles().size());
    }
}

TEST(CommandKeys, QuitHideAndPassOn) {
    // Left and right Ctrl are both covered. Adding Alt turns hiding the game into hiding the
    // others, so the modifiers have to be looked at together.
    const struct {
        const char* name;
        int key;
        int modifiers;
        bool quits;
        const char* platformCall; // or null
        bool reachesHandlers;
    } cases[] = {
        {"Ctrl+Q", SDLK_q, KMOD_LCTRL, true, nullptr, false},
        {"Ctrl+W", SDLK_w, KMOD_RCTRL, true, nullptr, false},
        {"Ctrl+H", SDLK_h, KMOD_LCTRL, false, "hide", false},
        {"Ctrl+Alt+H", SDLK_h, KMOD_LCTRL | KMOD_LALT, false, "hideOthers", false},
        // Super has no modifier bit under X11, so the key arrives plain.
        {"Super+Q", SDLK_q, 0, false, nullptr, true},
        {"q", SDLK_q, 0, false, nullptr, true},
        {"Ctrl+M", SDLK_m, KMOD_LCTRL, false, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        Log log;
        const RefPtr<LoggingInput> handler = make<LoggingInput>(log, "h");
        h.app->addInputHandler(handler.get());
        int iterations = 0;
        Log updates;
        const RefPtr<LoggingUpdate> counter = make<LoggingUpdate>(updates, "u");
        // Stops the loop in its second iteration, so that `run()` also returns in the rows whose
        // key does not quit.
        counter->onUpdate = [&iterations](Application* app) {
            if (++iterations == 2) {
                app->quit();
            }
        };
        h.app->addUpdateHandler(counter.get());
        h.events.push(ScriptedEventSource::keyDown(c.key, c.modifiers));
        h.app->run();
        // A quitting key is handled in the first iteration, which still runs its updates, giving
        // 1. Otherwise the counter's own quit ends the loop at 2.
        EXPECT_EQ(c.quits ? 1 : 2, iterations);
        EXPECT_EQ(c.reachesHandlers, !log.empty());
        // This also checks that Ctrl+Alt+H, which hides the others, does not hide the game as
        // well.
        EXPECT_EQ(c.platformCall != nullptr && std::string(c.platformCall) == "hide" ? 1 : 0,
                  h.platform.count("hide"));
    }
}

// A program that reads the trace can steer the pointer by it, so each traced position must be in
// window pixels. Full screen is the telling case: the picture is letterboxed there, and logical
// units and pixels differ.
TEST(MenuOverlay, TheTracedCentresLeadThePointerToTitlesAndItemsInEveryWindowSize) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen, letterboxed" : "800 x 600 window");
        // Made before the harness, so that it is listening from the start of the application.
        TraceCapture trace;
        AppHarness h(fullScreen);
        MenuBarOverlay* overlay = h.app->getMenuOverlay();
        const RefPtr<AppMenuBar> bar = RefPtr<AppMenuBar>::adopt(h.app->createMenuBar());
        const RefPtr<AppSubMenu> game = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
        game->setTitle("Game");
        int chosen = 0;
        const RefPtr<AppMenuItem> off = newItem(bar.get(), "Off");
        off->setEnabled(false);
        const RefPtr<AppMenuItem> last =
            newItem(bar.get(), "Last one", make<CountingHandler>(chosen).get());
        game->addItem(off.get());
        game->addSeparator();
        game->addItem(last.get());
        bar->addSubMenu(game.get());
        h.app->setMenuBar(bar.get());
        // Discards the start-up lines, so the next take holds what the motion causes.
        trace.take();

        // The pointer at the top edge of the picture, below any letterbox bar.
        int edgeX = 0;
        int edgeY = 0;
        // Turns the logical point (300, 2), within the reveal strip, into the window pixel that a
        // motion event needs.
        ProgramTrace::windowPixel(h.app->getGraphics(), 300.0f, 2.0f, edgeX, edgeY);
        h.events.push(ScriptedEventSource::motion(edgeX, edgeY));
        h.iterate();
        std::vector<std::string> lines = trace.take();
        ASSERT_TRUE(overlay->isVisible());
        int x = 0;
        int y = 0;
        EXPECT_TRUE(tracedPixel(lines, "menu", "Bloopland", x, y));
        // Overwrites the position of the title before it, so `x` and `y` now stand for "Game". The
        // failing lookup that follows must leave them as they are, because the click below uses
        // them.
        ASSERT_TRUE(tracedPixel(lines, "menu", "Game", x, y));
        EXPECT_FALSE(tracedPixel(lines, "item", "Last one", x, y)) << "no menu is open yet";
        EXPECT_EQ("pointer " + std::to_string(edgeX) + " " + std::to_string(edgeY), lines.back())
            << "the pointer's line comes after the frame, last";

        h.events.push(ScriptedEventSource::motion(x, y));
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
        h.iterate();
        lines = trace.take();
        ASSERT_EQ(1, overlay->getOpenMenu()) << "the traced title is under the pointer";
        EXPECT_TRUE(tracedPixel(lines, "item-off", "Off", x, y));
        EXPECT_FALSE(tracedPixel(lines, "item", "Off", x, y));
        // The last successful lookup decides where the next click goes, so this one has to come
        // after the lookup of "Off".
        ASSERT_TRUE(tracedPixel(lines, "item", "Last one", x, y));
        // The prefix "item" also fits "item-off", so the two lines are "Off" and "Last one".
        EXPECT_EQ(2, std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("item", 0) == 0; }))
            << "one line per item, none for the separator";

        h.events.push(ScriptedEventSource::motion(x, y));
        h.events.push(ScriptedEventSource::button(true, SDL_BUTTON_LEFT));
        h.events.push(ScriptedEventSource::button(false, SDL_BUTTON_LEFT));
        h.iterate();
        EXPECT_EQ(1, chosen) << "the traced item is under the pointer";
    }
}

namespace {

// Available only while its flag says so.
class SwitchedHandler : public MenuHandler {
public:
    explicit SwitchedHandler(int& count) : m_count(count) {}
    void selected(Application*) override { ++m_count; }
    bool isAvailable(Application*) override { return available; }
    // Public so that a test can switch it while the handler is installed; it starts as not
    // available.
    bool available = false;

private:
    int& m_count;
};

} // namespace

TEST(MenuOverlay, ACommandThatIsNotAvailableIsGreyedTracedOffAndNeverFires) {
    TraceCapture trace;
    MenuHarness m;
    int count = 0;
    const RefPtr<SwitchedHandler> handler = make<SwitchedHandler>(count);
    // Replaces the harness's handler on "First". The item itself stays enabled, so any greying
    // comes from the handler's answer.
    m.first->setHandler(handler.get());
    m.openGame();
    std::vector<std::string> lines = trace.take();
    int x = 0;
    int y = 0;
    EXPECT_TRUE(tracedPixel(lines, "item-off", "First", x, y));
    EXPECT_FALSE(tracedPixel(lines, "item", "First", x, y));
    const MenuBarOverlay::Shown item = m.overlay->getOpenItems()[0];
    EXPECT_FALSE(item.enabled);
    // Neither a click nor Return under the pointer fires it.
    m.moveTo(MenuHarness::centreX(item), MenuHarness::centreY(item));
    m.click();
    // The pointer is still on the row, so both ways of choosing it are tried before the count is
    // checked.
    m.key(SDLK_RETURN);
    m.h.iterate();
    EXPECT_EQ(0, count);
    // A row that cannot be chosen behaves like a disabled one: it takes the click and leaves the
    // menu open.
    EXPECT_TRUE(m.overlay->isMenuOpen());
    // Asked again when the menu is listed next.
    handler->available = true;
    // The menu has to be closed and opened again, because the rows listed earlier keep the answer
    // they were given.
    m.key(SDLK_ESCAPE);
    m.h.iterate();
    trace.take();
    m.openGame();
    lines = trace.take();
    EXPECT_TRUE(tracedPixel(lines, "item", "First", x, y));
    EXPECT_TRUE(m.overlay->getOpenItems()[0].enabled);
    // The box from the first opening still fits, since neither titles nor rows have changed.
    m.moveTo(MenuHarness::centreX(item), MenuHarness::centreY(item));
    m.click();
    m.h.iterate();
    EXPECT_EQ(1, count);
}

// A click on a title can mean open or close. The first one on a title reached from another menu
// has to open or keep that menu, and only the next one closes it.
TEST(MenuOverlay, AClickOnAnotherTitleSwitchesMenusAtOnce) {
    enum Way { kSlideThenClick, kMoveAndClickAtOnce };
    for (const Way way : {kSlideThenClick, kMoveAndClickAtOnce}) {
        SCOPED_TRACE(way == kSlideThenClick ? "slid onto the title" : "moved and clicked at once");
        MenuHarness m;
        const RefPtr<AppSubMenu> window = RefPtr<AppSubMenu>::adopt(m.bar->createSubMenu());
        window->setTitle("Window");
        window->addItem(newItem(m.bar.get(), "Small").get());
        m.bar->addSubMenu(window.get());
        m.h.app->setMenuBar(m.bar.get());
        Log log;
        const RefPtr<LoggingInput> behind = make<LoggingInput>(log, "h");
        m.h.app->addInputHandler(behind.get());
        m.openGame();
        ASSERT_EQ(1, m.overlay->getOpenMenu());
        // Copied while "Game" is open; index 2 is the "Window" title to its right.
        const MenuBarOverlay::Shown title = m.overlay->getTitles()[2];
        if (way == kSlideThenClick) {
            // The pointer on its way opens the menu it passes over.
            m.moveTo(MenuHarness::centreX(title), MenuHarness::centreY(title));
            m.h.iterate();
            EXPECT_EQ(2, m.overlay->getOpenMenu());
            // Passing over the title has already opened its menu, so this click must not be taken
            // for the one that closes it.
            m.click();
        } else {
            // The motion and the click arrive in one drain.
            m.moveTo(MenuHarness::centreX(title), MenuHarness::centreY(title));
            // No frame comes between the motion and this click, so the switch cannot depend on
            // one.
            m.click();
        }
        m.h.iterate();
        EXPECT_EQ(2, m.overlay->getOpenMenu()) << "one click shows the other menu";
        // A second click on the title the player chose there closes it.
        m.click();
        m.h.iterate();
        EXPECT_FALSE(m.overlay->isMenuOpen());
        // Checked at the end for all the clicks together: opening, switching and closing must each
        // keep both press and release from the handler behind.
        for (const std::string& line : log) {
            EXPECT_EQ(std::string::npos, line.find("press")) << line;
            EXPECT_EQ(std::string::npos, line.find("release")) << line;
        }
    }
}
