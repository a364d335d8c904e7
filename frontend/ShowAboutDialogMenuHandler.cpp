/*
 * Both calls go straight to the held box, which must not be null.
 */
#include "frontend/ShowAboutDialogMenuHandler.h"

void ShowAboutDialogMenuHandler::selected(Application*) {
    m_dialog->show();
}

void ShowAboutDialogMenuHandler::hideDialog() {
    m_dialog->hide();
}
