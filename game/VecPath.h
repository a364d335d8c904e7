#pragma once
// A chain of straight segments: the flight of a shot with its wall bounces,
// and the aimer's guide line. Units are those of the segments (view units for
// shots).

#include "game/Path.h"

#include <vector>

class VecPath : public Path {
public:
    struct Segment {
        Vector3 vector;
        float length;
    };

    // Appends v; its length |v| adds to the total.
    void addSegment(const Vector3& v);
    float getLength() const { return m_length; }
    const std::vector<Segment>& getSegments() const { return m_segments; }

    // The point at the fraction t (clamped to 0..1) of the total length.
    Vector3 position(float t) override;
    Vector3 scale(float t) override;
    float rotation(float t) override;

private:
    std::vector<Segment> m_segments;
    float m_length = 0.0f;
};
