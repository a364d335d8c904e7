#pragma once
// Key-frame animation: position, scale and rotation interpolated linearly
// between frames. Each frame's duration is the time from the frame before it
// (the first one's is ignored); t in [0, 1] spans the whole animation. A
// frame whose duration is 0 is a jump.

#include "game/Path.h"

#include <vector>

class TweenPath : public Path {
public:
    struct KeyFrame {
        Vector3 position;
        Vector3 scale;
        float rotation;
        float duration;
    };

    void addKeyFrame(const Vector3& position, const Vector3& scale, float rotation, float duration);
    // Fills the cache for time T on the frames' own time scale.
    void evaluate(float time);

    Vector3 position(float t) override;
    Vector3 scale(float t) override;
    float rotation(float t) override;

private:
    float m_total = 0.0f;
    float m_span = 1.0f;
    std::vector<KeyFrame> m_frames;
    float m_cacheTime = -1.0f;
    Vector3 m_cachePosition{0.0f, 0.0f, 0.0f};
    Vector3 m_cacheScale{0.0f, 0.0f, 0.0f};
    float m_cacheRotation = 0.0f;
};
