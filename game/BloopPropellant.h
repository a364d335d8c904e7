#pragma once
// Flies the fired piece along its traced path. It plays the wall bounces as
// the piece passes the corners of its path, re-traces the rest of the flight
// when the board changes under a free cell, and hands the piece to
// Game::attach when the flight is over.
//
// Bounces are counted from the path, not from the direction of each update's
// movement: one long update can carry the piece past a wall and on to its
// landing with a movement that still points the old way, and the count must
// not depend on the frame rate.

#include "game/BloopMover.h"
#include "game/BoardChangedHandler.h"

class BloopPropellant : public BloopMover, public BoardChangedHandler {
public:
    // The piece's step holds the fire direction.
    BloopPropellant(Game* game, OffboardBloopDesc* piece);

    void update(Application* app, uint32_t ms) override;
    void boardChanged(Board* board, float insertedRows) override;

private:
    // Wall corners of the current path the piece has passed at the fraction
    // t of its flight; all of them once the flight is over.
    int32_t cornersPassed(float t, bool finished) const;

    // The direction of the last step that moved at all, for re-tracing; the
    // fire direction until the first such step.
    Vector3 m_direction;
    // Corners of the current path already played.
    int32_t m_corners = 0;
};
