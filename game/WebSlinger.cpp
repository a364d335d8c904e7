/*
 * Picks the web's frame from the elapsed time, requests a redraw and tells the spider when the
 * time is up.
 */
#include "game/WebSlinger.h"

#include "game/Game.h"
#include "game/GameServices.h"

#include <algorithm>

void WebSlinger::update(Application*, uint32_t milliseconds) {
    if (m_spider == nullptr) {
        return;
    }
    Spider* spider = m_spider;
    const float half = static_cast<float>(milliseconds) / static_cast<float>(kDurationMs) * 2.0f;
    // The cap matters for late updates: 250 ms gives 5, shown as frame 2.
    spider->setFrame(std::min(static_cast<int32_t>(half), 2));
    spider->getGame()->getServices()->requestRedraw();
    if (milliseconds >= kDurationMs) {
        spider->finishAnimation(this);
    }
}
