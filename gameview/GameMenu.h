#pragma once
// The menu bar of the game screen: "Game" (Mulligan, Last Game, Abort Game,
// Exit Bloop), "Preferences" (the dialog at one of its tabs), "Timer" (the
// play-time limit), "Window" (the sizes) and "Help" (About, Game Help). The
// game screen builds one on entry, installs its bar and deletes it on leave;
// the application keeps the bar until the next screen installs its own, and
// the game's commands do nothing once the screen visit they were made in is
// over.
//
// While a dialog shows over the screen "Mulligan" and "Abort Game" are
// greyed (the pause menu is not a dialog); the Preferences items are greyed
// while the program has no preferences dialog, and About and Game Help while
// the screen has no help factory. The bar and its commands are held by
// reference; the screen and the factory are not owned.

#include "core/RefPtr.h"

class AppMenuBar;
class Application;
class DialogMenuHandler;
class PlayCommands;
class HelpMenuFactory;
class ScreenVisit;

class GameMenu {
public:
    GameMenu(Application* app, PlayCommands* state, ScreenVisit* visit, HelpMenuFactory* help);
    // Hides the help window and the about box first.
    ~GameMenu();
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Null when the application makes no bars.
    AppMenuBar* getMenuBar() const { return m_bar.get(); }
    // Hides the help window and the about box when they show.
    void hideDialogs();

private:
    RefPtr<AppMenuBar> m_bar;
    RefPtr<DialogMenuHandler> m_about;
    RefPtr<DialogMenuHandler> m_help;
};
