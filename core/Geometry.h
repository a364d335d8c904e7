#pragma once

// The two geometry helpers of the shot trace and the cell hit test. All in
// single precision, rounded at every step, so that replays match to the bit:
// keep the operand order of the .cpp when changing it.

#include "core/Vector3.h"

// No hit from intersectRayRect: the largest float.
const float kNoHit = 3.4028235e38f;

// The parameter t of the point where the line point0 + t * dir0 meets the
// line point1 + s * dir1. Negative when the meeting point lies behind point0.
// Parallel lines divide by zero (infinity or NaN); callers avoid them.
float intersectLines(const Vector3& point0, const Vector3& dir0, const Vector3& point1,
                     const Vector3& dir1);

// Entry distance t of the 2D ray origin + t * dir into the rectangle
// [x0, x1] x [y0, y1] (slab test), or kNoHit when it misses or lies behind.
// From inside the rectangle it is the smallest normal float, never exactly 0.
// A zero direction component gives infinite slab bounds, by float division.
float intersectRayRect(float originX, float originY, float dirX, float dirY, float x0, float y0,
                       float x1, float y1);
// The same with the x and y of two vectors (z ignored).
float intersectRayRect(const Vector3& origin, const Vector3& dir, float x0, float y0, float x1,
                       float y1);
