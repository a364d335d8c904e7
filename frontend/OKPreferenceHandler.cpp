/*
 * Sets the dirty flag before scheduling the close, so the closing pass finds the edits marked.
 */
#include "frontend/OKPreferenceHandler.h"

#include "settings/Preferences.h"

void OKPreferenceHandler::onClick(Application*, int) {
    m_store->setDirty(true);
    m_store->scheduleClose();
}
