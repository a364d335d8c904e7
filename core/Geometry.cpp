/*
 * Finds the parameter t at which a line meets another line or a ray enters a rectangle. Lines are
 * solved with cross products. The rectangle test narrows an interval of t, first by x, then by y.
 */
#include "core/Geometry.h"

#include <cmath>

namespace {

const float kSmallestNormal = 1.1754944e-38f;

Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float lengthOf(const Vector3& v) {
    const float planar = v.x * v.x + v.y * v.y;
    return std::sqrt(v.z * v.z + planar);
}

float dot(const Vector3& a, const Vector3& b) {
    const float planar = a.x * b.x + a.y * b.y;
    return a.z * b.z + planar;
}

// The operand order matters with NaN and equal values: a < b ? a : b.
float minOf(float a, float b) {
    return a < b ? a : b;
}

float maxOf(float a, float b) {
    return a > b ? a : b;
}

} // namespace

float intersectLines(const Vector3& point0, const Vector3& dir0, const Vector3& point1,
                     const Vector3& dir1) {
    const Vector3 d = point1 - point0;
    const Vector3 q = cross(dir0, dir1);
    const Vector3 m = cross(d, dir1);
    // A ratio of lengths has no sign, so the dot product supplies it. With d = (3,-1,0), dir0 =
    // (1,0,0) and dir1 = (0,1,0), q is (0,0,1), m is (0,0,3) and t is 3.
    const float t = lengthOf(m) / lengthOf(q);
    return dot(m, q) < 0.0f ? -t : t;
}

float intersectRayRect(float originX, float originY, float dirX, float dirY, float x0, float y0,
                       float x1, float y1) {
    const float tx1 = (x1 - originX) / dirX;
    const float tx0 = (x0 - originX) / dirX;
    // The fixed bound stands second, so a NaN from 0 / 0 gives way to it.
    float far = minOf(maxOf(tx0, tx1), kNoHit);
    float near = maxOf(minOf(tx1, tx0), kSmallestNormal);
    if (near > far || far < 0.0f) {
        return kNoHit;
    }
    const float ty1 = (y1 - originY) / dirY;
    const float ty0 = (y0 - originY) / dirY;
    // For origin (0,0), direction (1,1) and rectangle [1,3] x [2,4], x gives 1 to 3 and y cuts
    // that to 2 to 3.
    far = minOf(maxOf(ty0, ty1), far);
    near = maxOf(minOf(ty1, ty0), near);
    if (near > far || far < 0.0f) {
        return kNoHit;
    }
    return near;
}

float intersectRayRect(const Vector3& origin, const Vector3& dir, float x0, float y0, float x1,
                       float y1) {
    return intersectRayRect(origin.x, origin.y, dir.x, dir.y, x0, y0, x1, y1);
}
