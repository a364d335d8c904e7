#pragma once
// Stand-ins for the in-game commands' tests: a preferences front end that
// records what is opened, a main menu under transition 2 that counts its
// entries, a game screen wired to both with a high-score table and a
// current profile, as the program entry wires the real one, and Bar, which
// chooses from the game's menu bar through the overlay's own boxes.

#include "app/DialogMenuHandler.h"
#include "app/GameState.h"
#include "app/KeyCodes.h"
#include "app/ScreenIds.h"
#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "gameview/GameplayState.h"
#include "gameview/HelpMenuFactory.h"
#include "gameview/HighScoreEntryDialog.h"
#include "gameview/PlayTimeLimit.h"
#include "records/HighScoreTable.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "shell/MenuBarOverlay.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/TabRecordingFrontEnd.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A help or about command that counts what it is asked.
class RecordingDialogHandler : public DialogMenuHandler {
public:
    void selected(Application*) override {
        ++shows;
        shown = true;
    }
    void hideDialog() override {
        ++hides;
        shown = false;
    }
    int shows = 0;
    int hides = 0;
    bool shown = false;
};

class RecordingHelpFactory : public HelpMenuFactory {
public:
    DialogMenuHandler* createAboutHandler(Application*) override {
        about.push_back(RefPtr<RecordingDialogHandler>::adopt(new RecordingDialogHandler));
        about.back()->addRef();
        return about.back().get();
    }
    DialogMenuHandler* createHelpHandler(Application*) override {
        help.push_back(RefPtr<RecordingDialogHandler>::adopt(new RecordingDialogHandler));
        help.back()->addRef();
        return help.back().get();
    }
    std::vector<RefPtr<RecordingDialogHandler>> about;
    std::vector<RefPtr<RecordingDialogHandler>> help;
};

// The main menu as the game screen reaches it: counts its entries.
class MenuStandIn : public GameState {
public:
    explicit MenuStandIn(Application* app) : GameState(app, ScreenIds::kMainMenu) {}
    AssetGroup* getAssetGroup() override { return nullptr; }
    void enter(Application*) override { ++entered; }
    void leave(Application*) override {}
    int entered = 0;
};

// A game screen with its way back to the menu, a high-score table, a
// current profile and a play-time limit.
struct InGame {
    explicit InGame(int32_t difficulty = 2, int32_t players = 0)
        : screen(difficulty, players), menu(&screen.app) {
        // The text box's frame.
        screen.app.m_theme->setImage(kImageTextBoxEnd, 8, 30);
        screen.app.m_theme->setImage(kImageTextBoxMiddle, 8, 30);
        screen.state->setTransition(ScreenIds::kMainMenu, &menu);
        screen.state->setHighScores(&table);
        PlayTimeLimit::createInstance(&screen.app);
        PlayTimeLimit::instance()->setExpiredText("Last Game");
        profile = new Profile(String("Tester"), 0, 0, 0);
        ProfileList::instance()->add(profile);
        ProfileList::instance()->setCurrent(profile);
    }
    ~InGame() {
        if (screen.state->getVisit() != nullptr && screen.state->getVisit()->isAlive()) {
            screen.close();
        }
        ProfileList::instance()->setCurrent(nullptr);
    }
    void withFrontEnd() { screen.prefs()->setFrontEnd(&frontEnd); }
    void withHelp() { state()->setHelpMenuFactory(&helpFactory); }
    void open() {
        screen.open();
        screen.play();
    }
    GameplayState* state() { return screen.state.get(); }
    ScreenApplication& app() { return screen.app; }
    void release(int key) {
        app().queueKeyUp(key);
        app().step(16);
    }
    void press(int key) {
        app().queueKeyDown(key);
        app().step(16);
    }
    // A click at a logical point: the pointer goes there, then the button.
    void clickAt(float x, float y) {
        app().queueMouseMove(static_cast<int>(x), static_cast<int>(y), 0, 0);
        app().step(16);
        app().queueMouseDown(1);
        app().step(16);
        app().queueMouseUp(1);
        app().step(16);
    }
    HighScoreList& list() { return table.getList(state()->getGameTypeKey()); }
    // Ok or Cancel of the entry dialog, clicked.
    void answerEntry(bool ok) {
        HighScoreEntryDialog* dialog = state()->getEntryDialog();
        BWButton* button = ok ? dialog->getOkButton() : dialog->getCancelButton();
        const Vector3& offset = dialog->getDialog()->getContentOffset();
        clickAt(offset.x + button->getPosition().x + button->getWidth() / 2,
                offset.y + button->getPosition().y + button->getHeight() / 2);
    }

    // First, so that it outlives the settings store that may point at it.
    TabRecordingFrontEnd frontEnd;
    RecordingHelpFactory helpFactory;
    Screen screen;
    MenuStandIn menu;
    HighScoreTable table;
    Profile* profile = nullptr;
};

// Chooses an item as the player does: through the bar's own boxes.
struct Bar {
    explicit Bar(InGame& game) : game(game), overlay(game.app().getMenuOverlay()) {}
    // Opens menu and returns the entries it lists.
    std::vector<MenuBarOverlay::Shown> open(const std::string& menu) {
        game.app().queueMouseMove(5, 40, 0, 0);
        game.app().step(16);
        game.app().queueMouseMove(5, 2, 0, 0);
        game.app().step(16);
        for (const MenuBarOverlay::Shown& title : overlay->getTitles()) {
            if (menu == title.title.c_str()) {
                game.clickAt(static_cast<float>(title.box.left + title.box.right) / 2, 10);
                break;
            }
        }
        return overlay->getOpenItems();
    }
    MenuBarOverlay::Shown item(const std::string& menu, const std::string& title) {
        for (const MenuBarOverlay::Shown& shown : open(menu)) {
            if (title == shown.title.c_str()) {
                return shown;
            }
        }
        ADD_FAILURE() << "no " << title << " in " << menu;
        return MenuBarOverlay::Shown();
    }
    bool enabled(const std::string& menu, const std::string& title) {
        const bool on = item(menu, title).enabled;
        close();
        return on;
    }
    void pick(const std::string& menu, const std::string& title) {
        const MenuBarOverlay::Shown shown = item(menu, title);
        game.clickAt(static_cast<float>(shown.box.left + shown.box.right) / 2,
                     static_cast<float>(shown.box.top + shown.box.bottom) / 2);
    }
    // Hovers the item and presses Return.
    void pickWithReturn(const std::string& menu, const std::string& title) {
        const MenuBarOverlay::Shown shown = item(menu, title);
        game.app().queueMouseMove((shown.box.left + shown.box.right) / 2,
                                  (shown.box.top + shown.box.bottom) / 2, 0, 0);
        game.app().step(16);
        game.press(KeyCodes::kReturn);
        game.release(KeyCodes::kReturn);
    }
    void close() {
        if (overlay->isMenuOpen()) {
            game.press(KeyCodes::kEscape);
            game.release(KeyCodes::kEscape);
        }
    }
    InGame& game;
    MenuBarOverlay* overlay;
};
