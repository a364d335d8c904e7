#include "game/ElevatorActor.h"

#include "app/Application.h"
#include "game/ElevatorMover.h"

ElevatorActor::ElevatorActor(Game* game, Application* app) : m_game(game), m_app(app) {
    m_mover = RefPtr<ElevatorMover>::adopt(new ElevatorMover(game, this));
}

ElevatorActor::~ElevatorActor() {
    m_mover->forgetElevator();
    if (m_mover->isAttached()) {
        m_app->removeUpdateHandler(m_mover.get());
    }
}

void ElevatorActor::start() {
    if (m_mover->isAttached()) {
        m_app->removeUpdateHandler(m_mover.get());
    }
    m_app->addUpdateHandler(m_mover.get());
}
