/*
 * Builds the menu once, in the constructor; after that, showing and hiding only move its handlers
 * in and out of the application's lists through joinLists and leaveLists. Hotkeys and buttons lead
 * to the same calls on the screen, the preferences or the application, the buttons by way of one
 * small handler class per command.
 */
#include "gameview/PauseMenu.h"

#include "app/Application.h"
#include "app/KeyCodes.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "gameview/PlayCommands.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWPanel.h"
#include "ui/ProgramTrace.h"

namespace {

constexpr int kFontSize = 12;
constexpr float kButtonGap = 10.0f;

void openPreferences(Application* app) {
    if (Preferences* prefs = app->getPreferences()) {
        prefs->openDialog();
    }
}

// Decides whether buildPanel adds the Preferences button; both the preferences object and its
// front end must exist.
bool hasPreferencesDialog(Application* app) {
    Preferences* prefs = app->getPreferences();
    return prefs != nullptr && prefs->getFrontEnd() != nullptr;
}

// The game-paused picture, centred in the logical window.
class PauseMenuDisplay : public DrawHandler {
public:
    bool draw(Application* app, Graphics* graphics) override {
        Theme* theme = app->getTheme();
        Image* image = themeImage(theme, kImagePaused);
        if (image == nullptr) {
            return false;
        }
        const float w = static_cast<float>(graphics->getLogicalWidth());
        const float h = static_cast<float>(graphics->getLogicalHeight());
        const float iw = static_cast<float>(image->getWidth());
        const float ih = static_cast<float>(image->getHeight());
        // Centring by a negated anchor: a 200 x 100 picture in an 800 x 600 window gets (-300,
        // -250), so its corner lands at 300, 250.
        graphics->drawImage(image, Vector3(-(w * 0.5f - iw * 0.5f), -(h * 0.5f - ih * 0.5f), 0.0f),
                            0, kWhite);
        return false;
    }
};

// Sees the keys before the modal panel; never consumes them itself.
class PauseMenuHotkeys : public InputHandler {
public:
    explicit PauseMenuHotkeys(PlayCommands* state) : m_state(state) {}
    bool keyUp(Application* app, int key, char, int) override {
        switch (key) {
        case KeyCodes::kEscape:
        case KeyCodes::kLetterP:
            m_state->resume();
            break;
        case KeyCodes::kLetterE:
            // Resuming comes first, so the menu is told to go before the game is ended;
            // EndGameHandler keeps the same order.
            m_state->resume();
            m_state->endGame();
            break;
        case KeyCodes::kLetterR:
            openPreferences(app);
            break;
        case KeyCodes::kLetterX:
            app->quit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    PlayCommands* m_state;
};

// The buttons' commands, each what its key does.
class ResumeHandler : public BWEventHandler {
public:
    explicit ResumeHandler(PlayCommands* state) : m_state(state) {}
    void onClick(Application*, int) override { m_state->resume(); }

private:
    PlayCommands* m_state;
};

class OpenPrefsHandler : public BWEventHandler {
public:
    void onClick(Application* app, int) override { openPreferences(app); }
};

class EndGameHandler : public BWEventHandler {
public:
    explicit EndGameHandler(PlayCommands* state) : m_state(state) {}
    void onClick(Application*, int) override {
        m_state->resume();
        m_state->endGame();
    }

private:
    PlayCommands* m_state;
};

class ExitProgramHandler : public BWEventHandler {
public:
    void onClick(Application* app, int) override { app->quit(); }
};

} // namespace

PauseMenu::PauseMenu(Application* app, PlayCommands* state)
    : PanelHolder(app), m_state(state),
      m_display(RefPtr<PauseMenuDisplay>::adopt(new PauseMenuDisplay)),
      m_hotkeys(RefPtr<PauseMenuHotkeys>::adopt(new PauseMenuHotkeys(state))) {
    // Must run before buildPanel, which needs the font. Without graphics the font stays null and
    // the panel is built without buttons.
    if (Graphics* graphics = app->getGraphics()) {
        m_font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kFontSize));
    }
    m_panel = buildPanel();
}

RefPtr<BWPanel> PauseMenu::buildPanel() {
    const RefPtr<BWPanel> panel = RefPtr<BWPanel>::adopt(new BWPanel);
    // Modal: the game's own input handler behind it gets nothing while paused.
    panel->setModal(true);
    Graphics* graphics = m_app->getGraphics();
    if (!m_font || graphics == nullptr) {
        return panel;
    }
    // A label with a raw handler pointer; the pointer carries the reference from new until the
    // loop below adopts it.
    struct Entry {
        const char* label;
        BWEventHandler* handler;
    };
    std::vector<Entry> entries;
    entries.push_back({"Resume Game (Esc)", new ResumeHandler(m_state)});
    if (hasPreferencesDialog(m_app)) {
        entries.push_back({"Preferences (R)", new OpenPrefsHandler});
    }
    entries.push_back({"End Game (E)", new EndGameHandler(m_state)});
    entries.push_back({"Exit Program (X)", new ExitProgramHandler});

    const int halfWidth = graphics->getLogicalWidth() / 2;
    float y = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Adopting here hands the reference to a RefPtr, which gives it up at the end of the pass.
        const RefPtr<BWEventHandler> handler = RefPtr<BWEventHandler>::adopt(entries[i].handler);
        const RefPtr<BWButton> button =
            RefPtr<BWButton>::adopt(new BWButton(m_app->getTheme(), m_font.get()));
        button->setText(entries[i].label);
        // The first button's own height fixes where the column starts, and the rest follow
        // downwards. With a height of 600 and buttons 30 high, the first is at 266.67 - 15 =
        // 251.67 and the second 40 lower, at 291.67.
        if (i == 0) {
            y = static_cast<float>(graphics->getLogicalHeight()) / 2.25f -
                button->getHeight() * 0.5f;
        }
        // Each button is centred by its own width, so labels of different lengths still share one
        // middle line.
        button->setPosition(
            Vector3(static_cast<float>(halfWidth) - button->getWidth() * 0.5f, y, 0.0f));
        y += button->getHeight() + kButtonGap;
        button->addEventHandler(handler.get());
        panel->addControl(button.get());
        // Kept in order from top to bottom, for getButtons and traceShown.
        m_buttons.push_back(button);
    }
    return panel;
}

PauseMenu::~PauseMenu() {
    // Has to happen here: once the base destructor runs, a virtual call no longer reaches this
    // class's leaveLists, and the handlers it removes are gone.
    hide();
}

// The picture joins before the panel so that the buttons are drawn over it. The hotkeys join after
// the panel because they must see a key before it does; behind the modal panel they would get
// nothing.
void PauseMenu::joinLists() {
    m_app->addDrawHandler(m_display.get());
    m_app->addDrawHandler(m_panel.get());
    m_app->addInputHandler(m_panel.get());
    m_app->addInputHandler(m_hotkeys.get());
}

void PauseMenu::leaveLists() {
    m_app->removeInputHandler(m_hotkeys.get());
    m_app->removeInputHandler(m_panel.get());
    m_app->removeDrawHandler(m_panel.get());
    m_app->removeDrawHandler(m_display.get());
}

void PauseMenu::traceShown() {
    for (const RefPtr<BWButton>& button : m_buttons) {
        ProgramTrace::writeButton(m_app->getGraphics(), nullptr, button.get());
    }
}
