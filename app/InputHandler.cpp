/*
 * Default answers to input events: false leaves an event unconsumed, so the application goes on to
 * the next handler in its list.
 */
#include "app/InputHandler.h"

bool InputHandler::keyDown(Application*, int, char, int) {
    return false;
}
bool InputHandler::keyUp(Application*, int, char, int) {
    return false;
}
bool InputHandler::mouseDown(Application*, int, int) {
    return false;
}
bool InputHandler::mouseUp(Application*, int, int) {
    return false;
}
bool InputHandler::mouseMove(Application*, int, int, int, int) {
    return false;
}
void InputHandler::focusChanged(Application*, bool) {}
