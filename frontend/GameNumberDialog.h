#pragma once
// The modal "Game Number" dialog: a text box for the number of the next game
// and a button that fixes it. Every game is generated from its number, so a
// game can be played again by typing its number here. Made on the first
// visit of the main menu and kept as long as the screen, so the text typed
// stays from one visit to the next. This holder owns its dialog panel.

#include <cstdint>

#include "core/RefPtr.h"
#include "core/String.h"
#include "ui/PanelHolder.h"

class Application;
class BWDialog;
class BWTextBox;
class MainMenuState;

class GameNumberDialog : public PanelHolder {
public:
    GameNumberDialog(Application* app, MainMenuState* screen);
    ~GameNumberDialog() override;

    // The number a text stands for: digits only (the empty text is 0), at
    // most 2147483647; false for anything else.
    static bool parseGameNumber(const String& text, int32_t& number);

    BWDialog* getDialog() const { return m_dialog.get(); }
    BWTextBox* getTextBox() const { return m_textBox.get(); }

private:
    // The text box has the focus while shown. Neither show nor hide asks
    // for a redraw.
    void afterJoin() override;
    void afterLeave() override;

    RefPtr<BWDialog> m_dialog;
    RefPtr<BWTextBox> m_textBox;
};
