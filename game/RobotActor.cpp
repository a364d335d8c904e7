#include "game/RobotActor.h"

#include "app/Application.h"
#include "game/RobotAnimator.h"
#include "game/RobotMover.h"

RobotActor::RobotActor(Game* game, Application* app) : m_app(app) {
    m_animator = RefPtr<RobotAnimator>::adopt(new RobotAnimator(this));
    m_mover = RefPtr<RobotMover>::adopt(new RobotMover(game, this));
}

RobotActor::~RobotActor() {
    m_mover->forgetRobot();
    m_animator->forgetRobot();
    if (m_mover->isAttached()) {
        m_app->removeUpdateHandler(m_mover.get());
    }
    if (m_animator->isAttached()) {
        m_app->removeUpdateHandler(m_animator.get());
    }
}

void RobotActor::animate(int32_t direction, Application* app) {
    m_animator->start(direction, app);
}

void RobotActor::startWalk(Application* app) {
    // A shot fired from here on is delivered when the walk ends; one fired
    // before is the one this walk serves.
    m_deliveryPending = 0;
    if (m_mover->isAttached()) {
        app->removeUpdateHandler(m_mover.get());
    }
    app->addUpdateHandler(m_mover.get());
    m_state = 0;
    m_atPost = 0;
    ++m_walks;
}
