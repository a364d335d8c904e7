#pragma once
// A one-dimensional movement in timed segments (the characters' trips): each
// segment moves along its vector's x at a speed (units per second) with an
// acceleration, or waits. The result repeats the distance in x, y and z;
// users read x.

#include "game/Path.h"

#include <vector>

class TravelPath : public Path {
public:
    struct Segment {
        Vector3 vector;
        float length;
        float speed; // units per ms
        float time;  // ms
        float acceleration;
    };

    // A negative time is derived from the length and the speed (a speed of 0
    // counts as 1 unit per ms), with no acceleration.
    void addSegment(const Vector3& v, float speed, float time, float acceleration);
    // Total time in ms.
    float getDuration() const { return m_total; }

    Vector3 position(float t) override;
    Vector3 scale(float t) override;
    float rotation(float t) override;

private:
    float m_total = 0.0f;
    std::vector<Segment> m_segments;
};
