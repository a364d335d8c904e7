#pragma once
// The question "continue your last game?" that the main menu asks before a
// Puzzle or Journey start when that game has saved progress. Either button
// closes it and launches the game, continuing or not. The main menu makes a
// new one on every visit and deletes it when it leaves; this holder owns its
// dialog panel, not the screen. Shown, it writes where its buttons are to
// the program's trace, for scripts that click them.

#include <cstdint>

#include "core/RefPtr.h"
#include "ui/PanelHolder.h"

class Application;
class BWButton;
class BWDialog;
class MainMenuState;

class ContinueGameDialog : public PanelHolder {
public:
    ContinueGameDialog(Application* app, MainMenuState* screen);
    ~ContinueGameDialog() override;

    BWDialog* getDialog() const { return m_dialog.get(); }

private:
    // Where its buttons are.
    void traceShown() override;

    RefPtr<BWDialog> m_dialog;
    RefPtr<BWButton> m_freshButton;
    RefPtr<BWButton> m_continueButton;
};
