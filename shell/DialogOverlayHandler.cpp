/*
 * Darkens the screen and swallows input while a file panel is open. Drawing returns false, whereas
 * the input methods return true to mark the event as taken.
 */
#include "shell/DialogOverlayHandler.h"

#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Graphics.h"

bool DialogOverlayHandler::draw(Application*, Graphics* graphics) {
    // Black at alpha 0.5 halves each colour channel, so 200 becomes 100. The logical size makes
    // the rectangle cover the picture at whatever size it has.
    graphics->fillRect(Color(0.0f, 0.0f, 0.0f, 0.5f), Vector3(0.0f, 0.0f, 0.0f),
                       Vector3(static_cast<float>(graphics->getLogicalWidth()),
                               static_cast<float>(graphics->getLogicalHeight()), 0.0f));
    return false;
}

bool DialogOverlayHandler::keyDown(Application*, int, char, int) {
    return true;
}

bool DialogOverlayHandler::keyUp(Application*, int, char, int) {
    return true;
}

bool DialogOverlayHandler::mouseDown(Application*, int, int) {
    return true;
}

bool DialogOverlayHandler::mouseUp(Application*, int, int) {
    return true;
}

bool DialogOverlayHandler::mouseMove(Application*, int, int, int, int) {
    return true;
}
