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

#include "app/MenuHandler.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "gameview/ScreenVisit.h"

class AppMenuBar;
class Application;
class DialogMenuHandler;
class PlayCommands;
class HelpMenuFactory;

// The game's own commands: each acts only while its visit of the screen lasts.
class GameMenuHandler : public MenuHandler {
public:
    GameMenuHandler(PlayCommands* state, ScreenVisit* visit) : m_state(state), m_visit(visit) {}

protected:
    bool isLive() const { return m_visit.get() != nullptr && m_visit->isAlive(); }
    PlayCommands* m_state;

private:
    RefPtr<ScreenVisit> m_visit;
};

// Unavailable while a dialog shows: its question would stand over a dialog.
class MulliganHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
};

// The game in progress becomes the last one.
class LastGameHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application* app) override;
};

// Ends the game through the rules' abandon path, paused or not; unavailable
// while a dialog shows, which the screen's end would leave behind.
class AbortGameHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
};

// Opens the preferences dialog at its tab.
class GenericGamePrefMenuHandler : public GameMenuHandler {
public:
    GenericGamePrefMenuHandler(PlayCommands* state, ScreenVisit* visit, const String& tab)
        : GameMenuHandler(state, visit), m_tab(tab) {}
    void selected(Application* app) override;
    bool isAvailable(Application* app) override;
    const String& getTab() const { return m_tab; }

private:
    String m_tab;
};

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
    PlayCommands* m_state;
    RefPtr<AppMenuBar> m_bar;
    RefPtr<DialogMenuHandler> m_about;
    RefPtr<DialogMenuHandler> m_help;
};
