/*
 * Passes the item's minutes to the shared play-time limit, if there is one.
 */
#include "gameview/SetTimerMenuHandler.h"

#include "gameview/PlayTimeLimit.h"

void SetTimerMenuHandler::selected(Application*) {
    if (PlayTimeLimit* limit = PlayTimeLimit::instance()) {
        limit->setMinutes(m_minutes);
    }
}
