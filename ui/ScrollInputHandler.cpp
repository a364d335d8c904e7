/*
 * Passes each relative motion to the held bar as a pointer shift and then a follow step, until the
 * release of any button unregisters the handler.
 */
#include "ui/ScrollInputHandler.h"

#include "app/Application.h"
#include "ui/BWScrollbar.h"

ScrollInputHandler::ScrollInputHandler(BWScrollbar* bar) : m_bar(bar) {}

ScrollInputHandler::~ScrollInputHandler() = default;

bool ScrollInputHandler::mouseMove(Application* app, int, int, int dx, int dy) {
    m_bar->movePointer(static_cast<float>(dx), static_cast<float>(dy));
    m_bar->followPointer(app);
    return false;
}

bool ScrollInputHandler::mouseUp(Application* app, int, int) {
    app->removeInputHandler(this);
    return false;
}
