/*
 * Owns the mover that animates the elevator and puts it on the update list. The mover points back
 * at the elevator and is reference counted, so the destructor makes it forget the elevator first.
 */
#include "game/ElevatorActor.h"

#include "game/ElevatorMover.h"
#include "game/Game.h"
#include "game/GameServices.h"

ElevatorActor::ElevatorActor(Game* game) : m_game(game) {
    m_mover = RefPtr<ElevatorMover>::adopt(new ElevatorMover(game, this));
}

ElevatorActor::~ElevatorActor() {
    m_mover->forgetElevator();
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
}

void ElevatorActor::start() {
    // A start during a run takes the mover off and lists it afresh, so it is not listed twice.
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
    m_game->getServices()->addUpdateHandler(m_mover.get());
}
