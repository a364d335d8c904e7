#pragma once
// What the paused game shows: the game-paused picture over the board, taking
// every key and mouse event, and resuming when Esc or P is released. Built by
// the game screen on entry, shown by its pause and hidden by its resume;
// showing a shown menu or hiding a hidden one changes no handler list. The
// application and the screen are not owned.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "core/RefPtr.h"

class Application;
class BWPanel;
class GameplayState;

// The game-paused picture, centred in the logical window.
class PauseMenuDisplay : public DrawHandler {
public:
    bool draw(Application* app, Graphics* graphics) override;
};

// Sees the keys before the modal panel; never consumes them itself.
class PauseMenuHotkeys : public InputHandler {
public:
    explicit PauseMenuHotkeys(GameplayState* state) : m_state(state) {}
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;

private:
    GameplayState* m_state;
};

class PauseMenu {
public:
    PauseMenu(Application* app, GameplayState* state);
    ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    void show();
    void hide();
    bool isShown() const { return m_shown != 0; }

private:
    Application* m_app;
    GameplayState* m_state;
    RefPtr<PauseMenuDisplay> m_display;
    RefPtr<PauseMenuHotkeys> m_hotkeys;
    RefPtr<BWPanel> m_panel;
    uint8_t m_shown = 0;
};
