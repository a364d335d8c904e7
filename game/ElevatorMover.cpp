/*
 * Drives the elevator's y from a two-segment path that returns to its start, and leaves the update
 * list when the time is up or the elevator is gone.
 */
#include "game/ElevatorMover.h"

#include "game/CharacterTiming.h"
#include "game/ElevatorActor.h"
#include "game/Game.h"
#include "game/GameServices.h"

ElevatorMover::ElevatorMover(Game* game, ElevatorActor* elevator)
    : m_game(game), m_elevator(elevator) {
    const float d = CharacterTiming::elevatorDrop(game->getSize());
    m_path = RefPtr<VecPath>::adopt(new VecPath);
    m_path->addSegment(Vector3(0.0f, d, 0.0f));
    m_path->addSegment(Vector3(0.0f, -d, 0.0f));
}

void ElevatorMover::update(Application*, uint32_t e) {
    // Kept in a local because removing the handler may release this mover, and the redraw below
    // still needs the services.
    GameServices* const services = m_game->getServices();
    if (m_elevator == nullptr) {
        services->removeUpdateHandler(this);
        return;
    }
    const float t = static_cast<float>(e) / CharacterTiming::kDipMs;
    m_elevator->setY(m_path->position(t < 1.0f ? t : 1.0f).y);
    if (t >= 1.0f) {
        services->removeUpdateHandler(this);
    }
    services->requestRedraw();
}
