/*
 * Evaluates a quadratic Bezier curve from the origin to an end point, at constant size.
 */
#include "game/BCurvePath.h"

BCurvePath::BCurvePath(const Vector3& control, const Vector3& end)
    : m_control(control), m_end(end) {}

Vector3 BCurvePath::position(float t) {
    // The start is zero, so its term drops out. At t 0.5 the weights are 0.5 and 0.25.
    const float a = 2.0f * t * (1.0f - t);
    const float b = t * t;
    return m_control * a + m_end * b;
}

Vector3 BCurvePath::scale(float) {
    return Vector3(1.0f, 1.0f, 1.0f);
}

float BCurvePath::rotation(float) {
    return 0.0f;
}
