/*
 * Builds the game screen's menu bar together with the command objects behind its items. The
 * constructor makes the sub-menus one by one and hangs them on the bar at the end. The game's
 * commands keep a plain pointer to the screen and a counted visit token, and ask the token before
 * they act. The two help commands are also kept as members, so that hideDialogs can reach their
 * dialogs later.
 */
#include "gameview/GameMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "app/DialogMenuHandler.h"
#include "app/MenuHandler.h"
#include "app/QuitMenuHandler.h"
#include "app/WindowMenu.h"
#include "core/String.h"
#include "gameview/HelpMenuFactory.h"
#include "gameview/PlayCommands.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/ScreenVisit.h"
#include "gameview/TimerMenu.h"
#include "settings/Preferences.h"

#include <vector>

namespace {

// The preferences object alone is not enough; it must also have a front end to show the dialog.
bool hasPreferencesDialog(Application* app) {
    Preferences* prefs = app->getPreferences();
    return prefs != nullptr && prefs->getFrontEnd() != nullptr;
}

// The game's own commands: each acts only while its visit of the screen lasts.
class GameMenuHandler : public MenuHandler {
public:
    GameMenuHandler(PlayCommands* state, ScreenVisit* visit) : m_state(state), m_visit(visit) {}

protected:
    // m_state is not owned, so this has to be asked before it is used. A missing token counts as a
    // visit that is over.
    bool isLive() const { return m_visit.get() != nullptr && m_visit->isAlive(); }
    PlayCommands* m_state;

private:
    RefPtr<ScreenVisit> m_visit;
};

// Unavailable while a dialog shows: its question would stand over a dialog.
class MulliganHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application* app) override {
        // Availability is asked again here, so the command does not depend on the item having been
        // greyed in time.
        if (!isLive() || !isAvailable(app)) {
            return;
        }
        m_state->requestMulligan();
        app->requestRedraw();
    }
    bool isAvailable(Application* app) override { return !app->isDialogShown(); }
};

// The game in progress becomes the last one.
class LastGameHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application*) override {
        if (!isLive()) {
            return;
        }
        // Works through the shared limit and not through m_state; without a limit object the
        // command does nothing.
        if (PlayTimeLimit* limit = PlayTimeLimit::instance()) {
            limit->expireNow();
        }
    }
};

// Ends the game through the rules' abandon path, paused or not; unavailable
// while a dialog shows, which the screen's end would leave behind.
class AbortGameHandler : public GameMenuHandler {
public:
    using GameMenuHandler::GameMenuHandler;
    void selected(Application* app) override {
        if (!isLive() || !isAvailable(app)) {
            return;
        }
        m_state->endGame();
    }
    bool isAvailable(Application* app) override { return !app->isDialogShown(); }
};

// Opens the preferences dialog at its tab.
class GenericGamePrefMenuHandler : public GameMenuHandler {
public:
    // One class serves all the preferences items; only the tab name differs.
    GenericGamePrefMenuHandler(PlayCommands* state, ScreenVisit* visit, const String& tab)
        : GameMenuHandler(state, visit), m_tab(tab) {}
    void selected(Application* app) override {
        if (!isLive()) {
            return;
        }
        if (Preferences* prefs = app->getPreferences()) {
            prefs->openDialogAtTab(m_tab);
        }
    }
    bool isAvailable(Application* app) override { return hasPreferencesDialog(app); }

private:
    String m_tab;
};

} // namespace

GameMenu::GameMenu(Application* app, PlayCommands* state, ScreenVisit* visit,
                   HelpMenuFactory* help) {
    m_bar = RefPtr<AppMenuBar>::adopt(app->createMenuBar());
    // Without a bar m_about and m_help stay null too, which hideDialogs allows for.
    if (!m_bar) {
        return;
    }
    AppMenuBar* bar = m_bar.get();
    const auto menu = [bar](const char* title) {
        const RefPtr<AppSubMenu> made = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
        made->setTitle(title);
        return made;
    };
    // Uses up one reference to the handler: the item takes its own, then the one passed in is
    // released. A new handler can therefore be passed straight in, but one that is kept elsewhere
    // needs an addRef first. A null handler gives a greyed item.
    const auto item = [bar](const RefPtr<AppSubMenu>& into, const char* title,
                            MenuHandler* handler) {
        const RefPtr<AppMenuItem> made = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
        made->setTitle(title);
        if (handler != nullptr) {
            made->setHandler(handler);
            handler->release();
        } else {
            made->setEnabled(false);
        }
        into->addItem(made.get());
    };

    const RefPtr<AppSubMenu> game = menu("Game");
    item(game, "Mulligan", new MulliganHandler(state, visit));
    item(game, "Last Game", new LastGameHandler(state, visit));
    item(game, "Abort Game", new AbortGameHandler(state, visit));
    item(game, "Exit Bloop", new QuitMenuHandler);

    const RefPtr<AppSubMenu> prefs = menu("Preferences");
    const struct {
        const char* title;
        // The name handed to openDialogAtTab, which can differ from the title: "Backgrounds..."
        // opens "Background".
        const char* tab;
    } tabs[] = {{"General...", "General"},
                {"Bloops...", "Bloops"},
                {"Sound...", "Sound"},
                {"Backgrounds...", "Background"},
                {"Puzzle...", "Puzzle"}};
    for (const auto& tab : tabs) {
        item(prefs, tab.title, new GenericGamePrefMenuHandler(state, visit, tab.tab));
    }

    const RefPtr<AppSubMenu> timer = makeTimerMenu(bar, false);

    const RefPtr<AppSubMenu> window = makeWindowMenu(bar);

    const RefPtr<AppSubMenu> helpMenu = menu("Help");
    if (help != nullptr) {
        m_about = RefPtr<DialogMenuHandler>::adopt(help->createAboutHandler(app));
        m_help = RefPtr<DialogMenuHandler>::adopt(help->createHelpHandler(app));
    }
    // The item holds its own reference to the command.
    if (m_about) {
        // Balances the release in item; without it the member's own reference would be given away.
        // The same holds for m_help below.
        m_about->addRef();
    }
    item(helpMenu, "About...", m_about.get());
    if (m_help) {
        m_help->addRef();
    }
    item(helpMenu, "Game Help...", m_help.get());

    // The order in this list is the order in which the menus are added to the bar.
    for (const RefPtr<AppSubMenu>& each : {game, prefs, timer, window, helpMenu}) {
        bar->addSubMenu(each.get());
    }
}

// The dialogs are hidden while the members still hold their commands.
GameMenu::~GameMenu() {
    hideDialogs();
}

void GameMenu::hideDialogs() {
    if (m_about) {
        m_about->hideDialog();
    }
    if (m_help) {
        m_help->hideDialog();
    }
}
