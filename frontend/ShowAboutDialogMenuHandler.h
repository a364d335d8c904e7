#pragma once
// The command behind "About Bloopland": shows its about box; hideDialog
// takes the box down when the screen of its bar is left. Holds one counted
// reference to the box, so the box lives as long as the menu bar that holds
// this command.

#include "app/DialogMenuHandler.h"
#include "core/RefPtr.h"
#include "frontend/AboutDialog.h"

class ShowAboutDialogMenuHandler : public DialogMenuHandler {
public:
    explicit ShowAboutDialogMenuHandler(AboutDialog* dialog) : m_dialog(dialog) {}
    void selected(Application* app) override;
    void hideDialog() override;

    AboutDialog* getDialog() const { return m_dialog.get(); }

private:
    RefPtr<AboutDialog> m_dialog;
};
