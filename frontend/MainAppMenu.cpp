#include "frontend/MainAppMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "app/DialogMenuHandler.h"
#include "app/MenuHandler.h"
#include "app/QuitMenuHandler.h"
#include "app/WindowMenu.h"
#include "core/String.h"
#include "frontend/FrontEndHelpMenuFactory.h"
#include "frontend/MainMenuState.h"
#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/TimerMenu.h"
#include "records/HighScoreTable.h"
#include "settings/Preferences.h"

#include <cstdint>
#include <vector>

namespace {

// The menus in the order of the bar; Timer and Window are the shared ones.
enum Menu { kGame, kMode, kPreferences, kTimer, kWindow, kHelp, kMenuCount };

const char* const kMenuTitles[kMenuCount] = {"Game",  "Mode",   "Preferences",
                                             "Timer", "Window", "Help"};

bool startsAllowed(Application* app) {
    // A game started now would open under the dialog, which would go on
    // taking the clicks the game passes on.
    return !app->isDialogShown();
}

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

private:
    int32_t m_mode;
};

// Stores the difficulty even while Puzzle or Journey hides its switch.
class SetDiffMenuHandler : public MainMenuHandler {
public:
    SetDiffMenuHandler(MainMenuState* screen, int32_t difficulty)
        : MainMenuHandler(screen), m_difficulty(difficulty) {}
    void selected(Application* app) override;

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

private:
    String m_tab;
};

// Ends the program, as "Quit" does.
using ExitGameMenuHandler = QuitMenuHandler;

void NewGameMenuHandler::selected(Application* app) {
    if (isAvailable(app)) {
        m_screen->startGame();
    }
}

bool NewGameMenuHandler::isAvailable(Application* app) {
    return startsAllowed(app);
}

void JustOneMoreMenuHandler::selected(Application* app) {
    if (!isAvailable(app)) {
        return;
    }
    if (PlayTimeLimit* limit = PlayTimeLimit::instance()) {
        limit->expireNow();
    }
    m_screen->startGame();
}

bool JustOneMoreMenuHandler::isAvailable(Application* app) {
    return startsAllowed(app);
}

void ReplayGameMenuHandler::selected(Application* app) {
    if (!isAvailable(app)) {
        return;
    }
    // Before any launch the last number is -1, which fixes game 0.
    m_screen->setSeed(m_screen->getLastSeed());
    m_screen->startGame();
}

bool ReplayGameMenuHandler::isAvailable(Application* app) {
    return startsAllowed(app);
}

void SelectGameNumberHandler::selected(Application* app) {
    m_screen->showGameNumberDialog();
    app->requestRedraw();
}

void ClearScoresMenuHandler::selected(Application* app) {
    if (HighScoreTable* table = m_screen->getHighScores()) {
        table->clear();
    }
    app->requestRedraw();
}

void ClearCheesyScoresMenuHandler::selected(Application* app) {
    if (HighScoreTable* table = m_screen->getHighScores()) {
        table->removeCheesy();
    }
    app->requestRedraw();
}

void SetModeMenuHandler::selected(Application* app) {
    if (!isAvailable(app)) {
        return;
    }
    m_screen->setMode(m_mode);
    app->requestRedraw();
}

bool SetModeMenuHandler::isAvailable(Application*) {
    return MainMenuState::isModePlayable(m_mode);
}

void SetDiffMenuHandler::selected(Application* app) {
    m_screen->setDifficulty(m_difficulty);
    app->requestRedraw();
}

void SetupCustomMenuHandler::selected(Application*) {
    m_screen->showCustomDifficulty();
}

void GenericPrefMenuHandler::selected(Application* app) {
    // Over the open dialog this only switches the tab.
    if (Preferences* preferences = app->getPreferences()) {
        preferences->openDialogAtTab(m_tab);
    }
}

bool GenericPrefMenuHandler::isAvailable(Application* app) {
    Preferences* preferences = app->getPreferences();
    return preferences != nullptr && preferences->getFrontEnd() != nullptr;
}

} // namespace

MainAppMenu::MainAppMenu(Application* app, MainMenuState* screen) : m_screen(screen) {
    buildMainMenuBar(app);
}

MainAppMenu::~MainAppMenu() {
    // The bar may outlive this holder on the application; the windows it
    // shows may not stay on the lists.
    if (m_help) {
        m_help->hideDialog();
    }
    if (m_about) {
        m_about->hideDialog();
    }
}

namespace {

struct MenuLine {
    Menu menu;
    // Null for a separator.
    const char* title;
    RefPtr<MenuHandler> command;
};

// Every line of the bar's own menus, in the order they show.
std::vector<MenuLine> menuLines(MainMenuState* screen, MenuHandler* help, MenuHandler* about) {
    const auto own = [](MenuHandler* command) { return RefPtr<MenuHandler>::adopt(command); };
    return {
        {kGame, "Start Game", own(new NewGameMenuHandler(screen))},
        {kGame, "Just One More Game", own(new JustOneMoreMenuHandler(screen))},
        {kGame, "Replay Last Game", own(new ReplayGameMenuHandler(screen))},
        {kGame, "Select Game Number...", own(new SelectGameNumberHandler(screen))},
        {kGame, nullptr, nullptr},
        {kGame, "Clear High Scores", own(new ClearScoresMenuHandler(screen))},
        {kGame, "Clear Cheesy Scores", own(new ClearCheesyScoresMenuHandler(screen))},
        {kMode, "Single Game", own(new SetModeMenuHandler(screen, GameModes::kSingleGame))},
        {kMode, "Puzzle", own(new SetModeMenuHandler(screen, GameModes::kPuzzle))},
        {kMode, "Journey", own(new SetModeMenuHandler(screen, GameModes::kJourney))},
        {kMode, "Armageddon", own(new SetModeMenuHandler(screen, GameModes::kArmageddon))},
        {kMode, nullptr, nullptr},
        {kMode, "Spider", own(new SetModeMenuHandler(screen, GameModes::kSpider))},
        {kMode, "Tournament", own(new SetModeMenuHandler(screen, GameModes::kTournament))},
        {kMode, nullptr, nullptr},
        {kMode, "Child", own(new SetDiffMenuHandler(screen, Difficulties::kChild))},
        {kMode, "Easy", own(new SetDiffMenuHandler(screen, Difficulties::kEasy))},
        {kMode, "Medium", own(new SetDiffMenuHandler(screen, Difficulties::kMedium))},
        {kMode, "Hard", own(new SetDiffMenuHandler(screen, Difficulties::kHard))},
        {kMode, "Evil", own(new SetDiffMenuHandler(screen, Difficulties::kEvil))},
        {kMode, "Custom", own(new SetDiffMenuHandler(screen, Difficulties::kCustom))},
        {kMode, nullptr, nullptr},
        {kMode, "Custom Setup...", own(new SetupCustomMenuHandler(screen))},
        {kPreferences, "General...", own(new GenericPrefMenuHandler(screen, "General"))},
        {kPreferences, "Bloops...", own(new GenericPrefMenuHandler(screen, "Bloops"))},
        {kPreferences, "Sound...", own(new GenericPrefMenuHandler(screen, "Sound"))},
        {kPreferences, "Background...", own(new GenericPrefMenuHandler(screen, "Background"))},
        {kPreferences, "Puzzle...", own(new GenericPrefMenuHandler(screen, "Puzzle"))},
        {kHelp, "Game Help", RefPtr<MenuHandler>(help)},
        {kHelp, "About Bloopland", RefPtr<MenuHandler>(about)},
    };
}

// The bar's menus, titled, in the order of the bar.
void makeSubMenus(AppMenuBar* bar, RefPtr<AppSubMenu> (&menus)[kMenuCount]) {
    for (int i = 0; i < kMenuCount; ++i) {
        if (i == kWindow) {
            // The size commands every screen's bar shares.
            menus[i] = makeWindowMenu(bar);
            continue;
        }
        if (i == kTimer) {
            // The play-time limits, shared with the game's bar.
            menus[i] = makeTimerMenu(bar, true);
            continue;
        }
        menus[i] = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
        menus[i]->setTitle(kMenuTitles[i]);
    }
}

// Every item first, then the menus fill in the order of the table and go
// on the bar.
void fillBar(AppMenuBar* bar, const std::vector<MenuLine>& lines,
             const RefPtr<AppSubMenu> (&menus)[kMenuCount]) {
    const auto makeItem = [bar](const char* title, MenuHandler* command) {
        const RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
        item->setTitle(title);
        item->setHandler(command);
        return item;
    };
    std::vector<RefPtr<AppMenuItem>> items;
    for (const MenuLine& line : lines) {
        items.push_back(line.title != nullptr ? makeItem(line.title, line.command.get()) : nullptr);
    }
    // Built like the rest and shown in no menu: quitting goes through the
    // window's own "Bloopland" menu and the hot keys, and there is no saved
    // game to open from here.
    makeItem("Open Saved Game...", nullptr);
    makeItem("Exit Bloop", RefPtr<MenuHandler>::adopt(new ExitGameMenuHandler).get());

    for (size_t i = 0; i < items.size(); ++i) {
        AppSubMenu* menu = menus[lines[i].menu].get();
        if (items[i]) {
            menu->addItem(items[i].get());
        } else {
            menu->addSeparator();
        }
    }
    for (const RefPtr<AppSubMenu>& menu : menus) {
        bar->addSubMenu(menu.get());
    }
}

} // namespace

void MainAppMenu::buildMainMenuBar(Application* app) {
    m_bar = RefPtr<AppMenuBar>::adopt(app->createMenuBar());
    if (!m_bar) {
        return;
    }
    AppMenuBar* const bar = m_bar.get();

    // Each build makes fresh windows, as the game's bar does.
    FrontEndHelpMenuFactory dialogs;
    m_help = RefPtr<DialogMenuHandler>::adopt(dialogs.createHelpHandler(app));
    m_about = RefPtr<DialogMenuHandler>::adopt(dialogs.createAboutHandler(app));
    const std::vector<MenuLine> lines = menuLines(m_screen, m_help.get(), m_about.get());

    RefPtr<AppSubMenu> menus[kMenuCount];
    makeSubMenus(bar, menus);
    fillBar(bar, lines, menus);
}
