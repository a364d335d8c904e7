/*
 * Forwards the menu choice to the application's basic size reset; no state is kept.
 */
#include "app/ResetWindowSizeMenuHandler.h"

#include "app/Application.h"

void ResetWindowSizeMenuHandler::selected(Application* app) {
    app->resetWindowSize();
}
