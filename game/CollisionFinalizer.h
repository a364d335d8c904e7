#pragma once
// Runs a magic piece's animation and resolves the shot when it is over, so
// the cannon stays unloaded until the effect is on the board. Once the game
// has ended, a finalizer still finishes its animation and leaves the lists,
// but no longer touches the board or the shot.

#include "game/BloopRemover.h"

class CollisionFinalizer : public BloopRemover {
public:
    CollisionFinalizer(Game* game, OffboardBloopDesc* piece);

    void update(Application* app, uint32_t ms) override;
};
