#pragma once
// Moves one off-board piece along its path for the piece's duration, as an
// update handler. The game is a back-reference, not owned: the game keeps a
// list of the movers it spawned and clears their pointer when it is destroyed
// first. The mover holds a reference to its piece; the game's services (not
// owned) outlive it.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/OffboardBloopDesc.h"

#include <cstdint>

class Game;
class GameServices;

class BloopMover : public virtual UpdateHandler {
public:
    BloopMover(Game* game, OffboardBloopDesc* piece);
    ~BloopMover() override;

    // ms since the mover was added: the piece stands at t = ms / duration
    // (1 for a duration of 0); past the duration the mover leaves the update
    // handlers and its game's list.
    void update(Application*, uint32_t ms) override;

    // The game is going away: from now on the mover touches nothing of it.
    virtual void forgetGame() { m_game = nullptr; }

protected:
    bool isFinished(uint32_t ms) const { return ms > m_piece->getDuration(); }

    Game* m_game;
    GameServices* m_services;
    RefPtr<OffboardBloopDesc> m_piece;
};
