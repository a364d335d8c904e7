#pragma once
// The command behind "Game Help": shows its help window; hideDialog takes the
// window down when the screen of its bar is left. Holds one counted
// reference to the window, so the window lives as long as the menu bar that
// holds this command.

#include "app/DialogMenuHandler.h"
#include "core/RefPtr.h"
#include "frontend/HelpDialog.h"

class ShowHelpDialogMenuHandler : public DialogMenuHandler {
public:
    explicit ShowHelpDialogMenuHandler(HelpDialog* dialog) : m_dialog(dialog) {}
    void selected(Application* app) override;
    void hideDialog() override;

    HelpDialog* getDialog() const { return m_dialog.get(); }

private:
    RefPtr<HelpDialog> m_dialog;
};
