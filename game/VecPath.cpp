/*
 * Walks a chain of vectors by distance: the fraction becomes a length, whole segments are used up
 * in order, and the rest is taken from the segment it ends in.
 */
#include "game/VecPath.h"

#include <cmath>

void VecPath::addSegment(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    m_segments.push_back(Segment{v, length});
    m_length += length;
}

Vector3 VecPath::position(float t) {
    if (t < 0.0f) {
        t = 0.0f;
    }
    if (t > 1.0f) {
        t = 1.0f;
    }
    float d = t * m_length;
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (const Segment& segment : m_segments) {
        // With >=, a segment of length 0 is consumed here and never reaches the division.
        if (d >= segment.length) {
            sum = sum + segment.vector;
            d -= segment.length;
            continue;
        }
        const float f = d / segment.length;
        return sum + segment.vector * f;
    }
    return sum;
}

Vector3 VecPath::scale(float) {
    return Vector3(1.0f, 1.0f, 1.0f);
}

float VecPath::rotation(float) {
    return 0.0f;
}
