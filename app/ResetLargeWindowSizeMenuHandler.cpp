/*
 * Forwards the menu choice to the application, which does the resizing; no state is kept.
 */
#include "app/ResetLargeWindowSizeMenuHandler.h"

#include "app/Application.h"

void ResetLargeWindowSizeMenuHandler::selected(Application* app) {
    app->resetLargeWindowSize();
}
