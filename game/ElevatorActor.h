#pragma once
// The glass globe at the loader, which dips 146 units and comes back within
// 150 ms at every delivery. Owned by the Game; only y changes, relative to
// the loader's origin. The destructor takes its mover off the application.

#include "core/RefPtr.h"
#include "core/Vector3.h"

class ElevatorMover;
class Game;

class ElevatorActor {
public:
    explicit ElevatorActor(Game* game);
    ~ElevatorActor();
    ElevatorActor(const ElevatorActor&) = delete;
    ElevatorActor& operator=(const ElevatorActor&) = delete;

    void start();
    const Vector3& getPosition() const { return m_position; }
    void setY(float y) { m_position.y = y; }
    ElevatorMover* getMover() const { return m_mover.get(); }

private:
    RefPtr<ElevatorMover> m_mover;
    Vector3 m_position;
    Game* m_game;
};
