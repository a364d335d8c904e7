/*
 * Turns the elapsed time into swap progress and web frame, then has the spider complete the swap.
 */
#include "game/SpiderMover.h"

#include "game/Game.h"
#include "game/GameServices.h"

#include <algorithm>

void SpiderMover::update(Application*, uint32_t milliseconds) {
    if (m_spider == nullptr) {
        return;
    }
    Spider* spider = m_spider;
    const float ms = static_cast<float>(milliseconds);
    spider->setProgress(ms / static_cast<float>(kDurationMs));
    // Gives 2 at 0 ms, 1 at 25 ms and a negative value after 100 ms, hence the clamp.
    const int32_t frame =
        static_cast<int32_t>((1.0f - ms / static_cast<float>(kWebShrinkMs)) * 2.0f);
    spider->setFrame(std::min(std::max(frame, 0), 2));
    spider->getGame()->getServices()->requestRedraw();
    if (milliseconds >= kDurationMs) {
        const RefPtr<SpiderMover> keep(this);
        spider->completeCarry();
        spider->finishAnimation(this);
    }
}
