/*
 * Each start rebuilds a timeline of frame numbers and rejoins the update list; every update then
 * copies the frame due at that time into the robot, until the timeline has run out.
 */
#include "game/RobotAnimator.h"

#include "game/CharacterTiming.h"
#include "game/GameServices.h"
#include "game/RobotActor.h"

void RobotAnimator::start(int32_t direction) {
    using namespace CharacterTiming;
    m_timeline.clear();
    m_direction = direction;
    for (int32_t i = 0; i < kRobotFrames; ++i) {
        m_timeline.add(direction == 0 ? i : kRobotFrames - 1 - i, kRobotFrameMs);
    }
    // A start during a run leaves the list first, so the handler is not entered twice.
    if (isAttached()) {
        m_services->removeUpdateHandler(this);
    }
    m_services->addUpdateHandler(this);
}

void RobotAnimator::update(Application*, uint32_t e) {
    if (m_robot == nullptr) {
        m_services->removeUpdateHandler(this);
        return;
    }
    m_currentFrame = m_timeline.frameAt(static_cast<int32_t>(e));
    m_robot->setFrame(m_currentFrame);
    if (!(static_cast<uint32_t>(m_timeline.getTotal()) > e)) {
        m_services->removeUpdateHandler(this);
    }
}
