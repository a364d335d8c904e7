/*
 * Forwards the menu choice to the application's medium-size reset; no state is kept.
 */
#include "app/ResetMedWindowSizeMenuHandler.h"

#include "app/Application.h"

void ResetMedWindowSizeMenuHandler::selected(Application* app) {
    app->resetMedWindowSize();
}
