/*
 * Slides a bubble along x by elapsed time, then marks it arrived and asks the game to load the
 * cannon. It leaves the update list on arrival, or once the bubble is gone.
 */
#include "game/BloopBubbleMover.h"

#include "game/BubbleActor.h"
#include "game/CharacterTiming.h"
#include "game/Game.h"
#include "game/GameServices.h"

BloopBubbleMover::BloopBubbleMover(BubbleActor* bubble, Game* game)
    : m_bubble(bubble), m_game(game) {
    const Vector3& size = game->getSize();
    // With a width of 800 and the cannon at x 400 this is 400 - 736 = -336, a move to the left.
    const float carry = game->getCannonPosition().x - (size.x - 64.0f);
    m_path = RefPtr<TravelPath>::adopt(new TravelPath);
    m_path->addSegment(Vector3(carry, 0.0f, 0.0f), -CharacterTiming::kSpeed, -1.0f, 0.0f);
}

void BloopBubbleMover::update(Application*, uint32_t e) {
    GameServices* const services = m_game->getServices();
    if (m_bubble == nullptr) {
        services->removeUpdateHandler(this);
        return;
    }
    // Keeps this mover alive to the end of the call, since leaving the list or losing the bubble
    // may drop the last other reference.
    const RefPtr<BloopBubbleMover> self(this);
    const float t = static_cast<float>(e) / m_path->getDuration();
    m_bubble->setPosition(Vector3(m_path->position(t).x, 0.0f, 0.0f));
    if (t >= 1.0f) {
        services->removeUpdateHandler(this);
        m_bubble->setArrived();
        // May destroy the bubble: nothing of it is touched after this.
        m_game->loadCannon();
    }
    services->requestRedraw();
}
