/*
 * Both calls go straight to the held window, which must not be null.
 */
#include "frontend/ShowHelpDialogMenuHandler.h"

void ShowHelpDialogMenuHandler::selected(Application*) {
    m_dialog->show();
}

void ShowHelpDialogMenuHandler::hideDialog() {
    m_dialog->hide();
}
