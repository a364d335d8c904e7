#include "frontend/ShowAboutDialogMenuHandler.h"

void ShowAboutDialogMenuHandler::selected(Application*) {
    m_dialog->show();
}
