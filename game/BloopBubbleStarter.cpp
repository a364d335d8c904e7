/*
 * Raises a bubble over a fixed time: start builds the path and joins the update list, and update
 * moves the bubble until the time is up or the bubble is gone.
 */
#include "game/BloopBubbleStarter.h"

#include "game/BubbleActor.h"
#include "game/CharacterTiming.h"
#include "game/Game.h"
#include "game/GameServices.h"

void BloopBubbleStarter::start() {
    GameServices* const services = m_game->getServices();
    m_path = RefPtr<VecPath>::adopt(new VecPath);
    // The path is an offset from the depth: a bubble at depth and y 200 gets -200 and ends at 0.
    m_path->addSegment(Vector3(0.0f, -m_bubble->getPosition().y, 0.0f));
    // A start during a rise must not list this handler twice.
    if (isAttached()) {
        services->removeUpdateHandler(this);
    }
    services->addUpdateHandler(this);
}

void BloopBubbleStarter::update(Application*, uint32_t e) {
    GameServices* const services = m_game->getServices();
    if (m_bubble == nullptr || !m_path) {
        services->removeUpdateHandler(this);
        return;
    }
    const float t = static_cast<float>(e) / CharacterTiming::kRiseMs;
    // A late frame, say t 1.3, is held at 1 so the bubble does not overshoot.
    const Vector3 p = m_path->position(t < 1.0f ? t : 1.0f);
    m_bubble->setPosition(Vector3(p.x, static_cast<float>(m_bubble->getDepth()) + p.y, p.z));
    if (t >= 1.0f) {
        services->removeUpdateHandler(this);
    }
    services->requestRedraw();
}
