/*
 * Answers true to each key, button and motion event, which ends the application's search before
 * older handlers are asked.
 */
#include "app/InputNullifier.h"

bool InputNullifier::keyDown(Application*, int, char, int) {
    return true;
}
bool InputNullifier::keyUp(Application*, int, char, int) {
    return true;
}
bool InputNullifier::mouseDown(Application*, int, int) {
    return true;
}
bool InputNullifier::mouseUp(Application*, int, int) {
    return true;
}
bool InputNullifier::mouseMove(Application*, int, int, int, int) {
    return true;
}
