#pragma once
// A curve over t in [0, 1]: the offset from a mover's start point, a scale and
// a rotation (radians) at t. Movers, particles and characters turn their
// elapsed time into t. Reference-counted; movers and pieces share one path.

#include "core/RefCounter.h"
#include "core/Vector3.h"

class Path : public RefCounter {
public:
    ~Path() override = default;
    virtual Vector3 position(float t) = 0;
    virtual Vector3 scale(float t) = 0;
    virtual float rotation(float t) = 0;
};
