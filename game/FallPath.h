#pragma once
// A dropped piece's fall: a quadratic curve from the start through the pull of
// control point P1 to end point P2 (board units), turning by spin radians.

#include "game/Path.h"

class FallPath : public Path {
public:
    FallPath(const Vector3& control, const Vector3& end, float spin);

    // 2t(1 - t) P1 + t^2 P2; t is not clamped.
    Vector3 position(float t) override;
    Vector3 scale(float t) override;
    float rotation(float t) override;

private:
    Vector3 m_control;
    Vector3 m_end;
    float m_spin;
};
