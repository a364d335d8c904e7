#pragma once
// Runs the robot's seven frames forwards (setting off) or backwards (at the
// cannon), 13 ms each; the last frame stays. Requests no redraw of its own:
// the robot's mover does. The robot clears its pointer when it goes away.

#include "app/UpdateHandler.h"
#include "game/FrameTimeline.h"

class RobotActor;

class RobotAnimator : public UpdateHandler {
public:
    explicit RobotAnimator(RobotActor* robot) : m_robot(robot) {}
    void start(int32_t direction, Application* app);
    void update(Application* app, uint32_t milliseconds) override;
    void forgetRobot() { m_robot = nullptr; }
    int32_t getCurrentFrame() const { return m_currentFrame; }

private:
    RobotActor* m_robot;
    FrameTimeline m_timeline;
    int32_t m_currentFrame = 0;
    int32_t m_direction = 0;
};
