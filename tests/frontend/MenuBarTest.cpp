// The main menu's bar without a window, chosen through the in-window bar as
// the player does: its tree, what each item does, which items stand down
// under a dialog or for want of what they call, a fresh bar and fresh
// windows on every entry, and the gear link.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/DialogMenuHandler.h"
#include "app/KeyCodes.h"
#include "frontend/AboutDialog.h"
#include "frontend/ContinueGameDialog.h"
#include "frontend/CustomDifficultyDialog.h"
#include "frontend/GameNumberDialog.h"
#include "frontend/HelpDialog.h"
#include "frontend/MainAppMenu.h"
#include "frontend/ShowAboutDialogMenuHandler.h"
#include "frontend/ShowHelpDialogMenuHandler.h"
#include "game/GameMode.h"
#include "gameview/PlayTimeLimit.h"
#include "records/HighScoreTable.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "shell/MenuBarOverlay.h"
#include "shell/OverlayMenuBar.h"
#include "shell/OverlaySubMenu.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ScratchFile.h"
#include "tests/support/TabRecordingFrontEnd.h"
#include "ui/BWComboMenuOption.h"
#include "ui/BWImageButton.h"
#include "ui/BWPanel.h"

namespace {

// Works the main menu's bar with pointer and key events and checks what each choice leaves behind
// in the menu, the settings store, the sound player and the recorded platform calls. BarWorld sets
// up everything the items call before it enters the menu, because entering is what builds the bar
// and its windows. Items are found by title: open() brings the bar down and lists a menu, item()
// finds one entry while the menu stays open, and pick() clicks it. list() and greyed() walk the
// whole bar the same way, to compare its tree or collect what cannot be chosen.
const char* const kAboutMusic = "BGM/Tobo's Glide.ogg";

// What outlives the menu: the sound player, the preferences dialog's builder
// and the high scores.
struct BarParts {
    // The settings store's, outliving it.
    ScratchFolder folder{"menubar"};
    RecordingSoundPlayer sound;
    // Modal, and a dialog to the menu bars, as the real one.
    TabRecordingFrontEnd frontEnd{true};
    HighScoreTable scores;
};

// The main menu with a settings store (on a scratch folder), a play-time
// limit, high scores and a sound player; entered unless told otherwise.
struct BarWorld : BarParts, MenuWorld {
    // BarParts is the first base, so it is built before MenuWorld and destroyed after it; the
    // menu, the store and the application hold pointers into it. Without a front end the store has
    // nothing to show its dialog with. With entered false, a test can change preferences first and
    // call enter() itself.
    explicit BarWorld(uint32_t modes = kEveryMode, bool withFrontEnd = true, bool entered = true)
        : MenuWorld(modes) {
        store = new Preferences(ui.app(), folder.folder());
        ui.app()->setPreferences(store);
        store->init();
        if (withFrontEnd) {
            store->setFrontEnd(&frontEnd);
        }
        ui.setSoundPlayer(&sound);
        PlayTimeLimit::createInstance(ui.app());
        menu->setHighScores(&scores);
        overlay = ui.app()->getMenuOverlay();
        if (entered) {
            enter();
        }
    }
    // The dialog is closed while its front end is still attached, then the menu is left, and the
    // front end comes off last. A test may have left the menu already; a second leave does
    // nothing.
    ~BarWorld() {
        if (store->isDialogOpen()) {
            store->closeDialog();
        }
        menu->leave(ui.app());
        store->setFrontEnd(nullptr);
    }
    void enter() { menu->enter(ui.app()); }

    static int centreX(const MenuBarOverlay::Shown& s) { return (s.box.left + s.box.right) / 2; }
    static int centreY(const MenuBarOverlay::Shown& s) { return (s.box.top + s.box.bottom) / 2; }
    // The move comes first, so the press lands on whatever lies under the new position.
    void clickAt(int x, int y) {
        ui.move(x, y);
        ui.press(1);
        ui.release(1);
    }
    // Shows the bar at the top edge, opens menu and answers what it lists.
    std::vector<MenuBarOverlay::Shown> open(const std::string& title) {
        // Starts from a closed menu. The two moves after it bring the pointer to the top edge from
        // below, even when it already rested there from an earlier call.
        close();
        ui.move(5, 40);
        ui.move(5, 2);
        for (const MenuBarOverlay::Shown& shown : overlay->getTitles()) {
            if (title == shown.title.c_str()) {
                clickAt(centreX(shown), centreY(shown));
                return overlay->getOpenItems();
            }
        }
        // An unknown title fails the test but does not stop it; the caller gets an empty list.
        ADD_FAILURE() << "no menu " << title;
        return {};
    }
    // Leaves the menu open on return, because the box in the answer is only good for a click while
    // its menu is showing.
    MenuBarOverlay::Shown item(const std::string& menuTitle, const std::string& title) {
        for (const MenuBarOverlay::Shown& shown : open(menuTitle)) {
            if (title == shown.title.c_str()) {
                return shown;
            }
        }
        ADD_FAILURE() << "no " << title << " in " << menuTitle;
        return {};
    }
    // The closing step matters for a greyed item: a click on one leaves the menu open, and it
    // would still be there for the next step.
    void pick(const std::string& menuTitle, const std::string& title) {
        const MenuBarOverlay::Shown shown = item(menuTitle, title);
        clickAt(centreX(shown), centreY(shown));
        close();
    }
    void close() {
        // Escape is sent only while a menu is open. Otherwise the key would go to whatever else
        // takes keys, such as a dialog the item has just opened.
        if (overlay->isMenuOpen()) {
            ui.key(KeyCodes::kEscape);
        }
    }
    // Every menu after "Bloopland": title -> its items' titles ("-" a separator) and whether
    // each can be chosen now.
    using Listed = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Index 0 is the "Bloopland" menu, so the walk starts at 1. With withState, an item that
    // cannot be chosen gets a mark, "Puzzle" becoming "Puzzle (off)"; a separator stays "-" in
    // either case.
    Listed list(bool withState) {
        Listed listed;
        const std::vector<MenuBarOverlay::Shown> titles = overlay->getTitles();
        for (size_t i = 1; i < titles.size(); ++i) {
            std::vector<std::string> items;
            for (const MenuBarOverlay::Shown& shown : open(titles[i].title.c_str())) {
                std::string text = shown.separator ? "-" : shown.title.c_str();
                if (withState && !shown.separator && !shown.enabled) {
                    text += " (off)";
                }
                items.push_back(text);
            }
            listed.emplace_back(titles[i].title.c_str(), items);
        }
        close();
        return listed;
    }
    // The titles that cannot be chosen now, in the bar's order.
    std::vector<std::string> greyed() {
        // Cuts the mark off again: in "Puzzle (off)" it begins at 6, which leaves "Puzzle".
        // Separators never carry one, so they drop out.
        std::vector<std::string> off;
        for (const auto& menuItems : list(true)) {
            for (const std::string& text : menuItems.second) {
                const size_t at = text.find(" (off)");
                if (at != std::string::npos) {
                    off.push_back(text.substr(0, at));
                }
            }
        }
        return off;
    }

    MainAppMenu* bar() const { return menu->getMainAppMenu(); }
    // Goes through the current bar on each call, since every entry makes new windows. A test that
    // needs a window after leaving has to take its own reference first. The cast is unchecked and
    // relies on the help command being this handler type; about() does the same with its own.
    HelpDialog* help() const {
        return static_cast<ShowHelpDialogMenuHandler*>(bar()->getHelpCommand())->getDialog();
    }
    AboutDialog* about() const {
        return static_cast<ShowAboutDialogMenuHandler*>(bar()->getAboutCommand())->getDialog();
    }

    Preferences* store = nullptr;
    MenuBarOverlay* overlay = nullptr;
};

// Compared as a whole, so order, spelling and separators all count. The Mode menu does not follow
// the mode numbers: Puzzle (2) and Journey (3) stand before Armageddon (1).
const BarWorld::Listed kTree = {
    {"Game",
     {"Start Game", "Just One More Game", "Replay Last Game", "Select Game Number...", "-",
      "Clear High Scores", "Clear Cheesy Scores"}},
    {"Mode",
     {"Single Game", "Puzzle", "Journey", "Armageddon", "-", "Spider", "Tournament", "-", "Child",
      "Easy", "Medium", "Hard", "Evil", "Custom", "-", "Custom Setup..."}},
    {"Preferences", {"General...", "Bloops...", "Sound...", "Background...", "Puzzle..."}},
    {"Timer",
     {"Play for 5 Minutes", "Play for 10 Minutes", "Play for 15 Minutes", "Play for 20 Minutes",
      "Play for 30 Minutes", "Play for 60 Minutes", "-", "Cancel Time Limit"}},
    {"Window",
     {"Reset to Small Size", "Reset to Medium Size", "Reset to Large Size", "Set to Full Screen"}},
    {"Help", {"Game Help", "About Bloopland"}},
};

// Kept in the bar's order, because the list is compared directly with what greyed() returns.
const char* const kStartItems[] = {"Start Game", "Just One More Game", "Replay Last Game"};

TEST(MainMenuBar, SixMenusAsTheTableHasThemAndNoQuitOfItsOwn) {
    BarWorld w;
    EXPECT_EQ(w.list(false), kTree);
    EXPECT_EQ(w.ui.app()->getMenuBar(), w.bar()->getMenuBar());
    // "Open Saved Game..." and "Exit Bloop" are made and shown nowhere.
    for (const auto& menuItems : w.list(false)) {
        for (const std::string& title : menuItems.second) {
            EXPECT_NE(title, "Open Saved Game...");
            EXPECT_NE(title, "Exit Bloop");
        }
    }
    // Every mode is playable, a front end is attached and no dialog is up, so no item has a reason
    // to stand down.
    EXPECT_TRUE(w.greyed().empty());
}

TEST(MainMenuBar, WhatEachItemDoes) {
    using Check = std::function<void(BarWorld&)>;
    using Setup = std::function<void(BarWorld&)>;
    // For cases that start from the freshly entered menu: Single Game, Medium, no number fixed.
    const Setup none = [](BarWorld&) {};
    const struct {
        const char* what;
        Setup setup;
        const char* menu;
        const char* title;
        Check check;
    } cases[] = {
        {"start", none, "Game", "Start Game",
         [](BarWorld& w) { EXPECT_EQ(w.menu->launches.size(), 1u); }},
        {"replay before any launch", none, "Game", "Replay Last Game",
         [](BarWorld& w) {
             ASSERT_EQ(w.menu->launches.size(), 1u);
             EXPECT_EQ(w.menu->launches[0].seed, 0u) << "game 0";
         }},
        {"replay after a launch",
         [](BarWorld& w) {
             // The fixed 41 serves the first start only and the second draws its own number.
             // Replay has to repeat the second game, so a result of 41 would mean that the wrong
             // number was kept.
             w.menu->setSeed(41);
             w.menu->startGame();
             w.menu->startGame();
         },
         "Game", "Replay Last Game",
         [](BarWorld& w) {
             ASSERT_EQ(w.menu->launches.size(), 3u);
             EXPECT_NE(w.menu->launches[1].seed, 41u);
             EXPECT_EQ(w.menu->launches[2].seed, w.menu->launches[1].seed);
             EXPECT_FALSE(w.menu->isSeedFixed()) << "the games after it draw new numbers";
         }},
        {"one more", [](BarWorld&) { PlayTimeLimit::instance()->setMinutes(30); }, "Game",
         "Just One More Game",
         [](BarWorld& w) {
             // Thirty minutes cannot have run out during the test, so the expired limit is the
             // item's own doing.
             EXPECT_TRUE(PlayTimeLimit::instance()->hasExpired());
             EXPECT_EQ(w.menu->launches.size(), 1u);
         }},
        {"one more without a limit", none, "Game", "Just One More Game",
         [](BarWorld& w) {
             EXPECT_TRUE(PlayTimeLimit::instance()->hasExpired()) << "the program ends after it";
             EXPECT_EQ(w.menu->launches.size(), 1u);
         }},
        {"game number", none, "Game", "Select Game Number...",
         [](BarWorld& w) {
             EXPECT_TRUE(w.menu->getGameNumberDialog()->isShown());
             EXPECT_GT(w.ui.redraws(), 0);
         }},
        {"clear",
         [](BarWorld& w) {
             // Fills two lists, the chosen one and another mode's, so clearing only the list on
             // show would leave Bo's 300 behind and fail the check.
             w.scores.getList(w.menu->getSettings().getGameTypeKey())
                 .insert("Ada", 500, false, true);
             w.scores.getList(GameTypeKey{0, 1, 0}).insert("Bo", 300, false, false);
         },
         "Game", "Clear High Scores",
         [](BarWorld& w) {
             // The menu's view makes its own list again, with the default entries only.
             EXPECT_LE(w.scores.count(), 1u);
             for (const GameTypeKey& key : w.scores) {
                 for (const HighScoreEntry& entry : *w.scores.findList(key)) {
                     EXPECT_EQ(entry.score, 0u) << entry.name.c_str();
                 }
             }
             EXPECT_GT(w.ui.redraws(), 0);
         }},
        {"clear cheesy",
         [](BarWorld& w) {
             // The third argument is the cheesy mark, so one entry has it and one has not. The
             // check wants no marked entry left and "Fair" still present, which emptying the whole
             // list would not pass.
             HighScoreList& list = w.scores.getList(w.menu->getSettings().getGameTypeKey());
             list.insert("Cheat", 99999, true, false);
             list.insert("Fair", 88888, false, false);
         },
         "Game", "Clear Cheesy Scores",
         [](BarWorld& w) {
             const HighScoreList& list = w.scores.getList(w.menu->getSettings().getGameTypeKey());
             bool fair = false;
             for (const HighScoreEntry& entry : list) {
                 EXPECT_FALSE(entry.cheesy) << entry.name.c_str();
                 fair = fair || std::string(entry.name.c_str()) == "Fair";
             }
             EXPECT_TRUE(fair);
             EXPECT_GT(w.ui.redraws(), 0);
         }},
        {"spider from single player", none, "Mode", "Spider",
         [](BarWorld& w) {
             // Spider is a multiplayer mode, so choosing it also moves the player count from 0 to
             // 1 and brings up the other mode switch.
             EXPECT_EQ(w.menu->getPlayers(), 1);
             EXPECT_EQ(w.menu->getMode(), 4);
             EXPECT_TRUE(w.menu->getMultiModeSwitch()->isVisible());
             EXPECT_GT(w.ui.redraws(), 0);
         }},
        {"puzzle", none, "Mode", "Puzzle",
         [](BarWorld& w) {
             EXPECT_EQ(w.menu->getMode(), 2);
             // Puzzle sets the difficulty to Medium, number 2, and takes its switch away.
             EXPECT_EQ(w.menu->getDifficulty(), 2);
             EXPECT_FALSE(w.menu->getDifficultySwitch()->isVisible());
         }},
        {"hard while puzzle", [](BarWorld& w) { w.menu->setMode(GameModes::kPuzzle); }, "Mode",
         "Hard",
         [](BarWorld& w) {
             // The choice is stored although Puzzle hides the switch; it neither shows the switch
             // again nor leaves Puzzle.
             EXPECT_EQ(w.menu->getDifficulty(), 3);
             EXPECT_FALSE(w.menu->getDifficultySwitch()->isVisible());
             EXPECT_EQ(w.menu->getMode(), 2);
         }},
        {"custom setup", none, "Mode", "Custom Setup...",
         [](BarWorld& w) { EXPECT_TRUE(w.menu->getCustomDifficultyDialog()->isShown()); }},
        {"bloops tab", none, "Preferences", "Bloops...",
         [](BarWorld& w) {
             EXPECT_EQ(w.frontEnd.opened, 1);
             EXPECT_EQ(w.frontEnd.tabs, std::vector<std::string>{"Bloops"});
         }},
        {"a second tab only switches", [](BarWorld& w) { w.pick("Preferences", "Bloops..."); },
         "Preferences", "Background...",
         [](BarWorld& w) {
             // The setup has already opened the dialog on "Bloops", so this pick goes through the
             // bar while that dialog is up. One opening and two tabs show that the open dialog was
             // reused.
             EXPECT_EQ(w.frontEnd.opened, 1);
             EXPECT_EQ(w.frontEnd.tabs, (std::vector<std::string>{"Bloops", "Background"}));
         }},
        {"five minutes", none, "Timer", "Play for 5 Minutes",
         [](BarWorld&) {
             EXPECT_TRUE(PlayTimeLimit::instance()->isActive());
             // Five minutes are 300000 ms. A little time may pass between the click and the check,
             // so anything above 299900 and up to 300000 is accepted.
             EXPECT_LE(PlayTimeLimit::instance()->getRemainingMs(), 5u * 60000u);
             EXPECT_GT(PlayTimeLimit::instance()->getRemainingMs(), 5u * 60000u - 100u);
         }},
        {"no limit", [](BarWorld&) { PlayTimeLimit::instance()->setMinutes(60); }, "Timer",
         "Cancel Time Limit",
         [](BarWorld&) { EXPECT_FALSE(PlayTimeLimit::instance()->isActive()); }},
        {"help", none, "Help", "Game Help",
         [](BarWorld& w) {
             EXPECT_TRUE(w.help()->isShown());
             EXPECT_TRUE(w.ui.app()->isDialogShown());
         }},
        {"about", none, "Help", "About Bloopland",
         [](BarWorld& w) {
             EXPECT_TRUE(w.about()->isShown());
             // Opening the box also starts its own tune, so the player must now name that one as
             // the current music.
             EXPECT_EQ(std::string(w.sound.getCurrentMusic().c_str()), kAboutMusic);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps launches, scores and open dialogs from reaching the next
        // one.
        BarWorld w;
        c.setup(w);
        // Reset after the setup, which may ask for redraws itself, so that a count above 0 in the
        // check comes from the picked item.
        w.ui.resetRedraws();
        w.pick(c.menu, c.title);
        c.check(w);
    }
}

TEST(MainMenuBar, TheSizeItemsChangeTheVideoMode) {
    const struct {
        const char* title;
        const char* mode;
    } cases[] = {
        {"Reset to Small Size", "mode 800 600"},
        {"Reset to Medium Size", "mode 1040 780"},
        {"Reset to Large Size", "mode 1280 960"},
        {"Set to Full Screen", "mode -1 -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        BarWorld w;
        // The comparison below wants exactly one mode call, so the log is emptied first and holds
        // only what the item causes.
        w.ui.graphics()->clearCalls();
        w.pick("Window", c.title);
        // Applied once the event poll is over.
        w.ui.advance(16);
        EXPECT_EQ(w.ui.graphics()->callsStartingWith("mode"), std::vector<std::string>{c.mode});
    }
}

TEST(MainMenuBar, TheStartItemsStandDownUnderEveryDialog) {
    using Open = std::function<void(BarWorld&)>;
    const struct {
        const char* dialog;
        Open open;
    } cases[] = {
        {"custom", [](BarWorld& w) { w.menu->showCustomDifficulty(); }},
        {"game number", [](BarWorld& w) { w.menu->showGameNumberDialog(); }},
        {"continue", [](BarWorld& w) { w.menu->showContinueDialog(); }},
        {"help", [](BarWorld& w) { w.pick("Help", "Game Help"); }},
        {"about", [](BarWorld& w) { w.pick("Help", "About Bloopland"); }},
        {"preferences", [](BarWorld& w) { w.pick("Preferences", "General..."); }},
    };
    const std::vector<std::string> starts(std::begin(kStartItems), std::end(kStartItems));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        BarWorld w;
        // A running limit makes "Just One More Game" noticeable: had it fired, the limit would
        // count as expired, which is checked below.
        PlayTimeLimit::instance()->setMinutes(30);
        c.open(w);
        ASSERT_TRUE(w.ui.app()->isDialogShown());
        // Equality, not mere presence: the three start items are off and nothing else is.
        EXPECT_EQ(w.greyed(), starts);
        for (const char* title : kStartItems) {
            // Looked up again for each title, since the menu is closed after each click and its
            // boxes go with it.
            const MenuBarOverlay::Shown shown = w.item("Game", title);
            w.clickAt(BarWorld::centreX(shown), BarWorld::centreY(shown));
            // A click on a greyed item leaves the menu standing, so a closed menu here means that
            // the item was carried out.
            EXPECT_TRUE(w.overlay->isMenuOpen()) << title << " fired";
            w.close();
        }
        EXPECT_TRUE(w.menu->launches.empty());
        EXPECT_FALSE(PlayTimeLimit::instance()->hasExpired());
        EXPECT_FALSE(w.menu->isSeedFixed());
        // The rest still works.
        w.pick("Mode", "Evil");
        // Difficulties are numbered from Child at 0, which makes Evil 4. The choice goes through
        // without taking the dialog down.
        EXPECT_EQ(w.menu->getDifficulty(), 4);
        EXPECT_TRUE(w.ui.app()->isDialogShown());
    }
    // Once the dialog is gone they are back.
    BarWorld w;
    // Uses a world of its own, because those in the loop end with their dialog still up.
    w.menu->showGameNumberDialog();
    w.menu->getGameNumberDialog()->hide();
    EXPECT_TRUE(w.greyed().empty());
    w.pick("Game", "Start Game");
    EXPECT_EQ(w.menu->launches.size(), 1u);
}

TEST(MainMenuBar, ItemsWhoseCallsAreMissingAreGreyed) {
    {
        SCOPED_TRACE("no preferences dialog");
        BarWorld w(kEveryMode, false);
        EXPECT_EQ(w.greyed(), (std::vector<std::string>{"General...", "Bloops...", "Sound...",
                                                        "Background...", "Puzzle..."}));
        // A click on the greyed item must open nothing; pick() then closes the menu that the click
        // left open.
        w.pick("Preferences", "Sound...");
        EXPECT_FALSE(w.store->isDialogOpen());
    }
    {
        SCOPED_TRACE("Single Game only");
        // The number is a mask with one bit for each mode, and 1 sets only the bit of mode 0,
        // Single Game. The difficulties do not depend on it and stay available.
        BarWorld w(1);
        EXPECT_EQ(w.greyed(), (std::vector<std::string>{"Puzzle", "Journey", "Armageddon", "Spider",
                                                        "Tournament"}));
        w.pick("Mode", "Journey");
        EXPECT_EQ(w.menu->getMode(), 0);
    }
    {
        SCOPED_TRACE("the program's modes");
        // Every mode, Spider and Tournament too, has its rules.
        BarWorld w(MainMenuState::kModesWithRules);
        EXPECT_TRUE(w.greyed().empty());
    }
}

TEST(MainMenuBar, EveryEntryBuildsANewBarAndNewWindows) {
    BarWorld w;
    AppMenuBar* const firstBar = w.ui.app()->getMenuBar();
    HelpDialog* const firstHelp = w.help();
    AboutDialog* const firstAbout = w.about();
    // Held so that the old windows are not freed when the bar is replaced. Otherwise a new window
    // could be given the same address, and the comparisons below would fail although it is new.
    const RefPtr<HelpDialog> heldHelp(firstHelp);
    const RefPtr<AboutDialog> heldAbout(firstAbout);
    w.menu->leave(w.ui.app());
    w.enter();
    EXPECT_NE(w.ui.app()->getMenuBar(), firstBar);
    EXPECT_NE(w.help(), firstHelp);
    EXPECT_NE(w.about(), firstAbout);
    EXPECT_EQ(w.list(false), kTree);
}

TEST(MainMenuBar, LeavingTakesTheWindowsDownWithTheirBar) {
    {
        SCOPED_TRACE("about over the menu's music");
        BarWorld w;
        w.sound.playMusic("BGM/menu.ogg", true);
        // Counted from here: the box's tune makes it one more and the return to the menu's music
        // two more. The looping flag has to come back along with the file name.
        const int starts = w.sound.getMusicStarts();
        w.pick("Help", "About Bloopland");
        // Taken before leaving, so the window can still be asked about afterwards, whatever
        // becomes of the bar that made it.
        const RefPtr<AboutDialog> about(w.about());
        w.menu->leave(w.ui.app());
        EXPECT_FALSE(about->isShown());
        EXPECT_FALSE(w.ui.app()->isDialogShown());
        EXPECT_EQ(std::string(w.sound.getCurrentMusic().c_str()), "BGM/menu.ogg");
        EXPECT_TRUE(w.sound.isMusicLooping());
        EXPECT_EQ(w.sound.getMusicStarts(), starts + 2) << "the box's tune, then the menu's again";
        // The application still holds the bar; the box stays down.
        EXPECT_NE(w.ui.app()->getMenuBar(), nullptr);
        w.ui.advance(16);
        EXPECT_FALSE(about->isShown());
    }
    {
        SCOPED_TRACE("help");
        BarWorld w;
        w.pick("Help", "Game Help");
        const RefPtr<HelpDialog> help(w.help());
        w.menu->leave(w.ui.app());
        EXPECT_FALSE(help->isShown());
        EXPECT_FALSE(w.ui.app()->isDialogShown());
    }
}

TEST(MainMenuGear, OnlyAnAddressTheBrowserMayHaveShowsTheGear) {
    // The address is shared by all menus, so a copy is kept and put back at the end for the tests
    // that follow.
    const std::string before = MainMenuState::getGearUrl();
    const struct {
        const char* url;
        int32_t wanted; // preference key 4
        bool openable;
    } cases[] = {
        {"https://example.org/bloopland", 1, true},
        {"http://example.org/", 1, true},
        {"https://example.org/bloopland", 0, true},
        {"", 1, false},
        {"ftp://x", 1, false},
        {"file:///etc/passwd", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        MainMenuState::setGearUrl(c.url);
        // Not entered yet: the preference has to be in the store before enter(), which decides
        // from it whether the gear shows.
        BarWorld w(kEveryMode, true, false);
        w.store->setValue(kPrefGearLink, c.wanted);
        w.enter();
        BWImageButton* gear = w.menu->getGearButton();
        ASSERT_NE(gear, nullptr);
        const bool shown = c.wanted != 0 && c.openable;
        EXPECT_EQ(gear->isVisible(), shown);
        w.ui.platform().clearCalls();
        // The point lies on the gear. With the gear hidden the same click must open nothing, so
        // the expected list is then empty.
        w.clickAt(100, 100);
        EXPECT_EQ(w.ui.platform().callsStartingWith("openUrl"),
                  shown ? std::vector<std::string>{std::string("openUrl ") + c.url}
                        : std::vector<std::string>{});
        // Switched on from the preferences, the gear still shows only an address that may be
        // opened.
        w.menu->hideGearLink();
        // Showing the link sets the preference's answer aside but not the address check. In the
        // third case, preference 0 with a web address, the gear was hidden on entry and is visible
        // now; the ftp, file and empty addresses keep it hidden.
        w.menu->showGearLink();
        EXPECT_EQ(gear->isVisible(), c.openable);
    }
    MainMenuState::setGearUrl(before.c_str());
}

} // namespace
