#pragma once
// A mover for a piece that leaves the game when its animation ends (cleared
// and dropped pieces, and the magic pieces' finalizers). It listens to the
// board so that the piece keeps its place when rows are pushed in above it.

#include "game/BloopMover.h"
#include "game/BoardChangedHandler.h"

class BloopRemover : public BloopMover, public BoardChangedHandler {
public:
    BloopRemover(Game* game, OffboardBloopDesc* piece);

    // Past the duration the remover also leaves the board's listeners and
    // takes its piece off the game's off-board list.
    void update(Application* app, uint32_t ms) override;
    // Inserted rows move the piece's start down 64 units each.
    void boardChanged(Board* board, float insertedRows) override;
};
