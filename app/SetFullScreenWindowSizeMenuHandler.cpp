/*
 * Forwards the menu choice to the application's switch to full screen; no state is kept.
 */
#include "app/SetFullScreenWindowSizeMenuHandler.h"

#include "app/Application.h"

void SetFullScreenWindowSizeMenuHandler::selected(Application* app) {
    app->setFullScreenWindowSize();
}
