/*
 * Turns the menu choice into the application's quit request and keeps no state.
 */
#include "app/QuitMenuHandler.h"

#include "app/Application.h"

void QuitMenuHandler::selected(Application* app) {
    app->quit();
}
