/*
 * Clears the shared play-time limit, if there is one.
 */
#include "gameview/ClearTimerMenuHandler.h"

#include "gameview/PlayTimeLimit.h"

void ClearTimerMenuHandler::selected(Application*) {
    if (PlayTimeLimit* limit = PlayTimeLimit::instance()) {
        limit->clear();
    }
}
