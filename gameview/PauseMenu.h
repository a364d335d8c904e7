#pragma once
// What the paused game shows: the game-paused picture over the board and a
// column of buttons on it ("Resume Game (Esc)", "Preferences (R)", "End Game
// (E)", "Exit Program (X)"), taking every key and mouse event; the keys act
// on release. Without a preferences dialog in the program the Preferences
// button is left out and R does nothing. Built by the game screen on entry,
// shown by its pause and hidden by its resume; showing a shown menu or
// hiding a hidden one changes no handler list. The application and the
// screen are not owned.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "core/RefPtr.h"
#include "ui/PanelHolder.h"

#include <vector>

class Application;
class BWButton;
class BWPanel;
class Font;
class PlayCommands;

class PauseMenu : public PanelHolder {
public:
    PauseMenu(Application* app, PlayCommands* state);
    ~PauseMenu() override;

    // The buttons top to bottom, for tests and the trace.
    const std::vector<RefPtr<BWButton>>& getButtons() const { return m_buttons; }

private:
    RefPtr<BWPanel> buildPanel();
    // The picture under the panel, and the hotkeys over it; they leave in
    // the opposite order.
    void joinLists() override;
    void leaveLists() override;
    // Where its buttons are.
    void traceShown() override;

    PlayCommands* m_state;
    RefPtr<DrawHandler> m_display;
    RefPtr<InputHandler> m_hotkeys;
    RefPtr<BWPanel> m_panel;
    RefPtr<Font> m_font;
    std::vector<RefPtr<BWButton>> m_buttons;
};
