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

#include "core/RefPtr.h"

class AppMenuBar;
class Application;
class DialogMenuHandler;
class MainMenuState;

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
