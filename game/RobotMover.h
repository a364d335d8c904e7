#pragma once
// Walks the robot to the cannon and back: a pause, the walk out at 1600
// units per second, a pause at the cannon (the half-way point, where it turns
// its animation back), the walk home. At the end it starts the delivery of a
// shot fired meanwhile. The robot clears its pointer when it goes away.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/TravelPath.h"

class Game;
class RobotActor;

class RobotMover : public UpdateHandler {
public:
    RobotMover(Game* game, RobotActor* robot);
    void update(Application*, uint32_t milliseconds) override;
    void forgetRobot() { m_robot = nullptr; }
    // The whole walk in ms.
    float getDuration() const { return m_path->getDuration(); }

private:
    Game* m_game;
    RefPtr<TravelPath> m_path;
    RobotActor* m_robot;
};
