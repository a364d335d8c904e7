#include "game/RobotActor.h"

#include "game/Game.h"
#include "game/GameServices.h"
#include "game/RobotAnimator.h"
#include "game/RobotMover.h"

RobotActor::RobotActor(Game* game) : m_game(game) {
    m_animator = RefPtr<RobotAnimator>::adopt(new RobotAnimator(this, game->getServices()));
    m_mover = RefPtr<RobotMover>::adopt(new RobotMover(game, this));
}

RobotActor::~RobotActor() {
    m_mover->forgetRobot();
    m_animator->forgetRobot();
    if (m_mover->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_mover.get());
    }
    if (m_animator->isAttached()) {
        m_game->getServices()->removeUpdateHandler(m_animator.get());
    }
}

void RobotActor::animate(int32_t direction) {
    m_animator->start(direction);
}

void RobotActor::startWalk() {
    GameServices* const services = m_game->getServices();
    // A shot fired from here on is delivered when the walk ends; one fired
    // before is the one this walk serves.
    m_deliveryPending = 0;
    if (m_mover->isAttached()) {
        services->removeUpdateHandler(m_mover.get());
    }
    services->addUpdateHandler(m_mover.get());
    m_state = 0;
    m_atPost = 0;
    ++m_walks;
}
