/*
 * Evaluates a fall relative to its start: with the start at zero, the curve's (1 - t)^2 term drops
 * out.
 */
#include "game/FallPath.h"

FallPath::FallPath(const Vector3& control, const Vector3& end, float spin)
    : m_control(control), m_end(end), m_spin(spin) {}

Vector3 FallPath::position(float t) {
    const float a = 2.0f * t * (1.0f - t);
    const float b = t * t;
    return m_control * a + m_end * b;
}

Vector3 FallPath::scale(float) {
    return Vector3(1.0f, 1.0f, 1.0f);
}

float FallPath::rotation(float t) {
    return m_spin * t;
}
