#pragma once
// The main menu's menu bar: "Game" (start, one more, replay, a chosen game
// number, clearing the high scores), "Mode" (the modes and difficulties of
// the switches, and the custom setup), "Preferences" (the dialog at one of
// its tabs), "Timer" (the play-time limit), "Window" (the four sizes) and
// "Help" (the help window and the about box). The player reaches it with F10
// or at the top edge of the window.
//
// The main-menu screen makes one on every entry and deletes it on leave; the
// application keeps the installed bar until the next screen installs its
// own, so deleting this holder first takes down the help window and the
// about box it made. Each item owns its command; the screen is not owned.
//
// An item is greyed while its command is unavailable: the three that start a
// game while a dialog shows (the game would open under it), a mode the
// switches do not offer, and the Preferences items while the program has no
// preferences dialog.

#include <cstdint>

#include "app/MenuHandler.h"
#include "app/QuitMenuHandler.h"
#include "core/RefPtr.h"
#include "core/String.h"

class AppMenuBar;
class Application;
class DialogMenuHandler;
class MainMenuState;

// A command that acts on the main-menu screen.
class MainMenuHandler : public MenuHandler {
public:
    explicit MainMenuHandler(MainMenuState* screen) : m_screen(screen) {}

protected:
    MainMenuState* m_screen;
};

// The start button's action; unavailable while a dialog shows.
class NewGameMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
};

// Starts a game that is the last before the play-time limit ends the
// program; unavailable while a dialog shows.
class JustOneMoreMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
};

// Starts a game with the number of the last one launched (0 before any);
// unavailable while a dialog shows.
class ReplayGameMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
};

class SelectGameNumberHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
};

// Asks nothing: the table is written at exit as always.
class ClearScoresMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
};

class ClearCheesyScoresMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
};

// Chooses a mode as its switch does; unavailable for a mode the switches do
// not offer.
class SetModeMenuHandler : public MainMenuHandler {
public:
    SetModeMenuHandler(MainMenuState* screen, int32_t mode)
        : MainMenuHandler(screen), m_mode(mode) {}
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
    int32_t getMode() const { return m_mode; }

private:
    int32_t m_mode;
};

// Stores the difficulty even while Puzzle or Journey hides its switch.
class SetDiffMenuHandler : public MainMenuHandler {
public:
    SetDiffMenuHandler(MainMenuState* screen, int32_t difficulty)
        : MainMenuHandler(screen), m_difficulty(difficulty) {}
    void selected(Application* app) override;
    int32_t getDifficulty() const { return m_difficulty; }

private:
    int32_t m_difficulty;
};

class SetupCustomMenuHandler : public MainMenuHandler {
public:
    using MainMenuHandler::MainMenuHandler;
    void selected(Application* app) override;
};

// Opens the preferences dialog at the tab of that caption, or only switches
// to it when the dialog is open; unavailable without a preferences dialog.
class GenericPrefMenuHandler : public MainMenuHandler {
public:
    GenericPrefMenuHandler(MainMenuState* screen, const String& tab)
        : MainMenuHandler(screen), m_tab(tab) {}
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
    const String& getTab() const { return m_tab; }

private:
    String m_tab;
};

// Ends the program, as "Quit" does.
using ExitGameMenuHandler = QuitMenuHandler;

class MainAppMenu {
public:
    MainAppMenu(Application* app, MainMenuState* screen);
    // Hides the help window and the about box, then lets the bar go.
    ~MainAppMenu();
    MainAppMenu(const MainAppMenu&) = delete;
    MainAppMenu& operator=(const MainAppMenu&) = delete;

    // Null when the application makes no bars.
    AppMenuBar* getMenuBar() const { return m_bar.get(); }
    // The commands behind "Game Help" and "About Bloopland".
    DialogMenuHandler* getHelpCommand() const { return m_help.get(); }
    DialogMenuHandler* getAboutCommand() const { return m_about.get(); }

private:
    void buildMainMenuBar(Application* app);

    MainMenuState* m_screen;
    RefPtr<AppMenuBar> m_bar;
    RefPtr<DialogMenuHandler> m_help;
    RefPtr<DialogMenuHandler> m_about;
};
