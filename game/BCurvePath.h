#pragma once
// A particle's curve: the same quadratic curve as a fall, without turning.

#include "game/Path.h"

class BCurvePath : public Path {
public:
    BCurvePath(const Vector3& control, const Vector3& end);

    Vector3 position(float t) override;
    Vector3 scale(float t) override;
    float rotation(float t) override;

private:
    Vector3 m_control;
    Vector3 m_end;
};
