#pragma once
// Runs the robot's seven frames forwards (setting off) or backwards (at the
// cannon), 13 ms each; the last frame stays. Requests no redraw of its own:
// the robot's mover does. The robot clears its pointer when it goes away;
// the game's services (not owned) outlive the animator.

#include "app/UpdateHandler.h"
#include "game/FrameTimeline.h"

class GameServices;
class RobotActor;

class RobotAnimator : public UpdateHandler {
public:
    RobotAnimator(RobotActor* robot, GameServices* services)
        : m_robot(robot), m_services(services) {}
    void start(int32_t direction);
    void update(Application*, uint32_t milliseconds) override;
    void forgetRobot() { m_robot = nullptr; }

private:
    RobotActor* m_robot;
    GameServices* m_services;
    FrameTimeline m_timeline;
    int32_t m_currentFrame = 0;
    int32_t m_direction = 0;
};
