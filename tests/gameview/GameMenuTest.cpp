// The game's menu bar without a window: its tree, what each command does,
// which commands stand down and when, and that a bar left behind by the
// screen commands nothing.

#include "gameview/GameMenu.h"
#include "app/AppMenuBar.h"
#include "app/KeyCodes.h"
#include "gameview/PauseMenu.h"
#include "shell/MenuBarOverlay.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlaySubMenu.h"
#include "tests/gameview/InGameSupport.h"
#include "ui/BWDialog.h"
#include "ui/MessageDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The remaining time a command just set, read a few passes later.
void expectRemaining(uint32_t minutes) {
    const uint32_t want = minutes * 60000u;
    // The clock moves on a little between the command and this reading, so up to 99 ms may have
    // gone: for 5 minutes, anything from 299901 to 300000 passes. More than the full time fails
    // too, which catches a limit added to an earlier one.
    const uint32_t left = PlayTimeLimit::instance()->getRemainingMs();
    EXPECT_LE(left, want);
    EXPECT_GT(left, want - 100u);
}

using Tree = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Reduces a bar to plain strings so that a whole menu tree can be compared at once. A null bar, or
// one that is not an OverlayMenuBar, gives an empty tree, and the comparison then fails instead of
// crashing.
Tree treeOf(AppMenuBar* bar) {
    Tree tree;
    const OverlayMenuBar* overlay = dynamic_cast<const OverlayMenuBar*>(bar);
    if (overlay == nullptr) {
        return tree;
    }
    for (const RefPtr<AppSubMenu>& menu : overlay->getMenus()) {
        std::vector<std::string> items;
        for (const OverlaySubMenu::Entry& entry :
             static_cast<const OverlaySubMenu*>(menu.get())->getEntries()) {
            // Entries of another kind become "-". Their item is not read, and a separator that
            // turns up where none is expected shows in the comparison.
            items.push_back(
                entry.kind == OverlaySubMenu::Entry::kItem ? entry.item->getTitle().c_str() : "-");
        }
        tree.emplace_back(menu->getTitle().c_str(), items);
    }
    return tree;
}

// Searches the menus in order and returns the first item with this title, or null when none
// matches, so a title must be unique across the bar. The bar must be an OverlayMenuBar. The
// returned pointer is borrowed and needs the bar to stay alive.
AppMenuItem* findItem(AppMenuBar* bar, const std::string& title) {
    const OverlayMenuBar* overlay = dynamic_cast<const OverlayMenuBar*>(bar);
    for (const RefPtr<AppSubMenu>& menu : overlay->getMenus()) {
        for (const OverlaySubMenu::Entry& entry :
             static_cast<const OverlaySubMenu*>(menu.get())->getEntries()) {
            if (entry.kind == OverlaySubMenu::Entry::kItem &&
                title == entry.item->getTitle().c_str()) {
                return entry.item.get();
            }
        }
    }
    return nullptr;
}

TEST(GameMenu, FiveMenusInTheirOrder) {
    InGame game;
    game.open();
    const Tree want = {
        {"Game", {"Mulligan", "Last Game", "Abort Game", "Exit Bloop"}},
        {"Preferences", {"General...", "Bloops...", "Sound...", "Backgrounds...", "Puzzle..."}},
        {"Timer",
         {"Play for 5 Minutes", "Play for 10 Minutes", "Play for 15 Minutes", "Play for 20 Minutes",
          "Play for 30 Minutes", "Play for 60 Minutes", "Cancel Time Limit"}},
        {"Window",
         {"Reset to Small Size", "Reset to Medium Size", "Reset to Large Size",
          "Set to Full Screen"}},
        {"Help", {"About...", "Game Help..."}}};
    // Comparing the whole tree fixes the order as well as the titles, and an extra entry fails
    // just as a lost one does.
    EXPECT_EQ(treeOf(game.app().getMenuBar()), want);
    // Compares addresses: the application must show the very bar that the screen's menu holds, not
    // an equal one.
    EXPECT_EQ(game.app().getMenuBar(), game.state()->getGameMenu()->getMenuBar());
}

TEST(GameMenu, WhatEachCommandDoes) {
    using Check = std::function<void(InGame&)>;
    const uint32_t t0 = 50000;
    const struct {
        const char* menu;
        const char* title;
        Check check;
    } cases[] = {
        {"Game", "Mulligan",
         [](InGame& g) {
             // The command itself takes nothing back. It puts up the question, and that is all
             // this row looks for.
             ASSERT_NE(g.state()->getQuestion(), nullptr);
             EXPECT_TRUE(g.state()->getQuestion()->isShown());
         }},
        {"Game", "Last Game",
         [](InGame& g) {
             // With the limit of ten minutes running, the command makes it expire at once but
             // leaves the current game alone.
             EXPECT_TRUE(PlayTimeLimit::instance()->hasExpired());
             EXPECT_EQ(g.menu.entered, 0) << "the game goes on";
         }},
        {"Game", "Abort Game", [](InGame& g) { EXPECT_EQ(g.menu.entered, 1); }},
        {"Game", "Exit Bloop", [](InGame& g) { EXPECT_EQ(g.app().m_quits, 1); }},
        {"Preferences", "General...",
         [](InGame& g) { EXPECT_EQ(g.frontEnd.tabs, std::vector<std::string>{"General"}); }},
        {"Preferences", "Bloops...",
         [](InGame& g) { EXPECT_EQ(g.frontEnd.tabs, std::vector<std::string>{"Bloops"}); }},
        {"Preferences", "Sound...",
         [](InGame& g) { EXPECT_EQ(g.frontEnd.tabs, std::vector<std::string>{"Sound"}); }},
        {"Preferences", "Backgrounds...",
         [](InGame& g) { EXPECT_EQ(g.frontEnd.tabs, std::vector<std::string>{"Background"}); }},
        {"Preferences", "Puzzle...",
         [](InGame& g) { EXPECT_EQ(g.frontEnd.tabs, std::vector<std::string>{"Puzzle"}); }},
        {"Timer", "Play for 5 Minutes", [](InGame&) { expectRemaining(5); }},
        {"Timer", "Play for 30 Minutes", [](InGame&) { expectRemaining(30); }},
        {"Timer", "Cancel Time Limit",
         [](InGame&) { EXPECT_FALSE(PlayTimeLimit::instance()->isActive()); }},
        {"Window", "Reset to Small Size",
         [](InGame& g) { EXPECT_EQ(g.app().m_windowCalls, std::vector<std::string>{"small"}); }},
        {"Window", "Reset to Medium Size",
         [](InGame& g) { EXPECT_EQ(g.app().m_windowCalls, std::vector<std::string>{"medium"}); }},
        {"Window", "Reset to Large Size",
         [](InGame& g) { EXPECT_EQ(g.app().m_windowCalls, std::vector<std::string>{"large"}); }},
        {"Window", "Set to Full Screen",
         [](InGame& g) { EXPECT_EQ(g.app().m_windowCalls, std::vector<std::string>{"full"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A new game for each row starts the counters and recorded calls afresh, which is why the
        // checks can ask for exact values such as one quit or a single tab.
        InGame game;
        // The front end has to be there before the command is picked, because the Preferences
        // entries are greyed without it.
        game.withFrontEnd();
        game.open();
        // A shot taken, so that a mulligan has something to take back.
        game.state()->getGame()->fire();
        // The shot has to settle before the pause below, so the game is stepped until the cannon
        // is ready again, giving up after 5000 ms.
        ASSERT_TRUE(
            game.screen.stepUntil([&] { return game.state()->getGame()->isCannonReady(); }, 5000));
        game.app().setTicks(t0);
        // The starting limit differs from both timer rows, 5 and 30, so neither can pass on a
        // value left unchanged. It also gives "Cancel Time Limit" something to cancel and "Last
        // Game" a limit to expire.
        PlayTimeLimit::instance()->setMinutes(10);
        // The bar shows only while the pointer is free: paused here.
        game.state()->pause();
        Bar(game).pick(c.menu, c.title);
        c.check(game);
    }
}

TEST(GameMenu, TheLimitCountsFromTheLaterCommandAndTheLastGameEndsTheProgram) {
    InGame game;
    game.open();
    game.state()->pause();
    Bar bar(game);
    game.app().setTicks(100000);
    bar.pick("Timer", "Play for 5 Minutes");
    // One minute after the first command. Had the second limit counted from 100000, 3540000 ms
    // would remain, well below the 3599900 that expectRemaining demands; counted from 160000 it is
    // the full 3600000.
    game.app().setTicks(160000);
    bar.pick("Timer", "Play for 60 Minutes");
    expectRemaining(60);

    bar.pick("Timer", "Cancel Time Limit");
    // The rest of the test depends on there being no limit, so it stops here if the cancel did not
    // work.
    ASSERT_FALSE(PlayTimeLimit::instance()->isActive());
    // "Last Game" with no limit set: the game's end ends the program.
    bar.pick("Game", "Last Game");
    // The command alone must not quit. It takes effect when the game ends, which the abort below
    // brings about.
    EXPECT_EQ(game.app().m_quits, 0);
    bar.pick("Game", "Abort Game");
    EXPECT_EQ(game.app().m_quits, 1);
    // The program ends in place of the return to the main menu that an abort otherwise makes.
    EXPECT_EQ(game.menu.entered, 0);
}

TEST(GameMenu, PreferencesAndHelpAreGreyedWithoutTheirDialogs) {
    // The same bar is checked in both states, so the test shows that the dialogs' presence decides
    // the greying, and not something else about the screen.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        InGame game;
        if (present) {
            game.withFrontEnd();
            game.withHelp();
        }
        game.open();
        game.state()->pause();
        Bar bar(game);
        for (const char* title :
             {"General...", "Bloops...", "Sound...", "Backgrounds...", "Puzzle..."}) {
            EXPECT_EQ(bar.enabled("Preferences", title), present) << title;
        }
        EXPECT_EQ(bar.enabled("Help", "About..."), present);
        EXPECT_EQ(bar.enabled("Help", "Game Help..."), present);
        if (present) {
            bar.pick("Help", "Game Help...");
            EXPECT_EQ(game.helpFactory.help.back()->shows, 1);
            // Leaving takes the help window down.
            game.screen.close();
            // At least one hide, since hiding again while leaving does no harm; the window's final
            // state is what the next check settles.
            EXPECT_GE(game.helpFactory.help.back()->hides, 1);
            EXPECT_FALSE(game.helpFactory.help.back()->shown);
        }
    }
}

TEST(GameMenu, MulliganAndAbortStandDownUnderEveryDialog) {
    enum Over { kPauseMenu, kQuestion, kNotice, kEntry, kBareDialog };
    // Every case puts one thing over the game. The asserts inside the cases make sure it is really
    // up, as otherwise the greying checked below would prove nothing about it.
    for (const Over over : {kPauseMenu, kQuestion, kNotice, kEntry, kBareDialog}) {
        SCOPED_TRACE(over);
        InGame game(2, over == kNotice ? 1 : 0);
        game.open();
        RefPtr<BWDialog> bare;
        switch (over) {
        case kPauseMenu:
            game.state()->pause();
            break;
        case kQuestion:
            game.state()->getGame()->fire();
            ASSERT_TRUE(game.screen.stepUntil(
                [&] { return game.state()->getGame()->isCannonReady(); }, 5000));
            game.state()->requestMulligan();
            ASSERT_TRUE(game.state()->getQuestion()->isShown());
            break;
        case kNotice:
            // No shot has been fired here, unlike in the question case. The box that comes up is
            // still reached through getQuestion().
            game.state()->requestMulligan();
            ASSERT_TRUE(game.state()->getQuestion()->isShown());
            break;
        case kEntry:
            game.state()->getGame()->setScore(500);
            game.state()->askHighScore(false);
            ASSERT_NE(game.state()->getEntryDialog(), nullptr);
            break;
        case kBareDialog:
            bare = RefPtr<BWDialog>::adopt(
                new BWDialog(game.app().getTheme(), game.app().getGraphics()));
            // The dialog is put up by hand, as an input handler with the mouse released. The game
            // is then paused as in the first case, so the dialog is the one difference that can
            // make the commands stand down.
            game.app().addInputHandler(bare.get());
            game.app().captureMouse(false);
            game.state()->pause();
            break;
        }
        const bool available = over == kPauseMenu;
        Bar bar(game);
        EXPECT_EQ(bar.enabled("Game", "Mulligan"), available);
        EXPECT_EQ(bar.enabled("Game", "Abort Game"), available);
        // Unlike its two neighbours, this command stays available in all five cases.
        EXPECT_TRUE(bar.enabled("Game", "Last Game"));
        if (!available) {
            // Neither a click nor Return fires them.
            bar.pick("Game", "Abort Game");
            // Closing the bar after each try lets the attempt with Return start from a closed bar,
            // not from whatever the refused click left open.
            bar.close();
            bar.pickWithReturn("Game", "Abort Game");
            bar.close();
            EXPECT_EQ(game.menu.entered, 0);
            // An abort would have left the screen, so a living visit confirms from the screen's
            // side what the menu counter says.
            ASSERT_TRUE(game.state()->getVisit()->isAlive());
        } else {
            // The pause menu is no dialog: the paused game ends at once.
            bar.pick("Game", "Abort Game");
            EXPECT_EQ(game.menu.entered, 1);
        }
        // The handler was registered by raw pointer, so it is taken out before the last reference
        // held here goes at the end of the pass.
        if (bare) {
            game.app().removeInputHandler(bare.get());
        }
    }
}

TEST(GameMenu, EveryEntryGivesANewBarAndALeftBarCommandsNothing) {
    InGame game;
    game.withFrontEnd();
    game.open();
    // Holding a reference keeps the old bar alive after the screen is closed. It also keeps its
    // address from being reused, without which the comparison with the new bar at the end would
    // mean little.
    const RefPtr<AppMenuBar> first(game.app().getMenuBar());
    game.screen.close();
    EXPECT_EQ(game.state()->getGameMenu(), nullptr);
    // The bar stays with the application until the next screen's comes.
    for (const char* title : {"Mulligan", "Last Game", "Abort Game", "General..."}) {
        // Calls the handlers directly, past the bar's own greying, so that the handlers themselves
        // have to notice that their screen is gone.
        findItem(first.get(), title)->getHandler()->selected(&game.app());
    }
    EXPECT_EQ(game.menu.entered, 0);
    EXPECT_FALSE(PlayTimeLimit::instance()->isActive());
    EXPECT_EQ(game.frontEnd.opened, 0);
    // Added and removed input handlers balance. A message box put up by "Mulligan" would leave the
    // count at 1.
    EXPECT_EQ(game.app().m_inputs, 0);

    game.open();
    EXPECT_NE(game.app().getMenuBar(), first.get());
    EXPECT_EQ(game.app().getMenuBar(), game.state()->getGameMenu()->getMenuBar());
}

} // namespace
