#include "frontend/ShowHelpDialogMenuHandler.h"

void ShowHelpDialogMenuHandler::selected(Application*) {
    m_dialog->show();
}
