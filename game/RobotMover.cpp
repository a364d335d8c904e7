/*
 * Sets the robot's position from a four-part path built once in the constructor, with the elapsed
 * time as input. Half the duration triggers the turn; the full duration ends the walk and may lead
 * to a reload.
 */
#include "game/RobotMover.h"

#include "game/CharacterTiming.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/RobotActor.h"

RobotMover::RobotMover(Game* game, RobotActor* robot) : m_game(game), m_robot(robot) {
    using namespace CharacterTiming;
    const float dx = robotWalk(game->getSize());
    m_path = RefPtr<TravelPath>::adopt(new TravelPath);
    // Each half is one pause and one walk of equal length and speed, so half the total is the
    // moment the robot reaches the cannon.
    m_path->addSegment(Vector3(0.0f, 0.0f, 0.0f), 0.0f, kPauseMs, 0.0f);
    m_path->addSegment(Vector3(dx, 0.0f, 0.0f), -kSpeed, -1.0f, 0.0f);
    m_path->addSegment(Vector3(0.0f, 0.0f, 0.0f), 0.0f, kPauseMs, 0.0f);
    m_path->addSegment(Vector3(-dx, 0.0f, 0.0f), kSpeed, -1.0f, 0.0f);
}

void RobotMover::update(Application*, uint32_t e) {
    GameServices* const services = m_game->getServices();
    if (m_robot == nullptr) {
        services->removeUpdateHandler(this);
        return;
    }
    const RefPtr<RobotMover> self(this);
    const float total = m_path->getDuration();
    const float t = static_cast<float>(e) / total;
    m_robot->setPosition(Vector3(m_path->position(t).x, 0.0f, 0.0f));
    // State 0 means the turn is still to come. Setting 1 makes it happen once per walk, although
    // later updates pass the half-way test too.
    if (static_cast<float>(e) / (total / 2.0f) >= 1.0f && m_robot->getState() == 0) {
        m_robot->setState(1);
        m_robot->animate(1);
    }
    if (t >= 1.0f) {
        m_robot->setAtPost(true);
        services->removeUpdateHandler(this);
        if (m_robot->isDeliveryPending()) {
            m_game->reload();
        }
    }
    services->requestRedraw();
}
