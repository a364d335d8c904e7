/*
 * Adds up timed segments and turns a fraction of the total time into a distance. Each finished
 * segment contributes its vector's x, while the running one is computed from its speed and
 * acceleration.
 */
#include "game/TravelPath.h"

#include <cmath>

void TravelPath::addSegment(const Vector3& v, float speed, float time, float acceleration) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float perMs = speed / 1000.0f;
    // For a length of 100 at speed 200, perMs is 0.2 and the derived time 500 ms.
    if (time < 0.0f) {
        const float divisor = perMs == 0.0f ? 1.0f : perMs;
        time = std::fabs(length / divisor);
        acceleration = 0.0f;
    }
    m_segments.push_back(Segment{v, length, perMs, time, acceleration});
    m_total += time;
}

Vector3 TravelPath::position(float t) {
    const float clamped = t < 1.0f ? t : 1.0f;
    float fraction = 0.0f;
    float before = 0.0f;
    float x0 = 0.0f;
    for (const Segment& segment : m_segments) {
        fraction += segment.time / m_total;
        if (fraction > clamped) {
            // tau is the time in ms spent inside this segment, hence speeds per ms.
            const float tau = clamped * m_total - before;
            const float d = x0 + segment.speed * tau + segment.acceleration * tau * tau / 2.0f;
            return Vector3(d, d, d);
        }
        before += segment.time;
        x0 += segment.vector.x;
    }
    // At t = 1 no running sum exceeds the clamp, so the path normally ends here, on the exact sum
    // of the vectors.
    return Vector3(x0, x0, x0);
}

Vector3 TravelPath::scale(float) {
    return Vector3(1.0f, 1.0f, 1.0f);
}

float TravelPath::rotation(float) {
    return 0.0f;
}
