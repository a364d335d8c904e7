#pragma once
// Dips the elevator's globe down and back up again over 150 ms. The
// elevator clears its pointer when it goes away.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/VecPath.h"

class ElevatorActor;
class Game;

class ElevatorMover : public UpdateHandler {
public:
    ElevatorMover(Game* game, ElevatorActor* elevator);
    void update(Application*, uint32_t milliseconds) override;
    void forgetElevator() { m_elevator = nullptr; }

private:
    Game* m_game;
    RefPtr<VecPath> m_path;
    ElevatorActor* m_elevator;
};
