/*
 * Passes the menu command straight on to the application's hide().
 */
#include "shell/HideMenuHandler.h"

#include "app/Application.h"

void HideMenuHandler::selected(Application* app) {
    app->hide();
}
