#pragma once
// The shaking Stone. When its animation ends it knocks its six neighbours off
// the board (spider cells excepted), drops whatever no longer hangs from the
// ceiling, scores and adds the danger of it all, then resolves the shot.

#include "game/CollisionFinalizer.h"

#include <cstdint>

class StoneFinalizer : public CollisionFinalizer {
public:
    // Gives the moving stone its shaken face.
    StoneFinalizer(Game* game, OffboardBloopDesc* piece, int32_t row, int32_t col);

    void update(Application* app, uint32_t ms) override;

private:
    void explode();

    int32_t m_row;
    int32_t m_col;
};
