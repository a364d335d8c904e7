#pragma once
// A cleared piece stays where it is, shrinks to nothing and turns once.

#include "game/Path.h"

class ClearPath : public Path {
public:
    Vector3 position(float t) override;
    // (1 - t, 1 - t, 1).
    Vector3 scale(float t) override;
    // 2 pi t.
    float rotation(float t) override;
};
