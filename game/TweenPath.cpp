/*
 * Interpolates between key frames through a one-entry cache. The three getters scale t by the span
 * and call evaluate, which fills position, scale and rotation together, so asking for all three at
 * the same t searches the frames once.
 */
#include "game/TweenPath.h"

#include <cstddef>

void TweenPath::addKeyFrame(const Vector3& position, const Vector3& scale, float rotation,
                            float duration) {
    // The first frame adds no time, since nothing precedes it to move from.
    if (!m_frames.empty()) {
        m_total += duration;
        m_span = m_total;
    }
    m_frames.push_back(KeyFrame{position, scale, rotation, duration});
}

void TweenPath::evaluate(float time) {
    if (time == m_cacheTime || m_frames.empty()) {
        return;
    }
    m_cacheTime = time;
    const size_t last = m_frames.size() - 1;
    float start = 0.0f;
    for (size_t k = 0; k < last; ++k) {
        const KeyFrame& from = m_frames[k];
        const KeyFrame& to = m_frames[k + 1];
        const float end = start + to.duration;
        // The interval is half-open, so a frame with duration 0 never matches and the division
        // below never sees 0. At the shared instant the later interval wins, which makes the jump.
        if (start <= time && time < end) {
            const float u = (time - start) / to.duration;
            const float v = 1.0f - u;
            m_cachePosition = from.position * v + to.position * u;
            m_cacheScale = from.scale * v + to.scale * u;
            m_cacheRotation = from.rotation * v + to.rotation * u;
            return;
        }
        start = end;
    }
    // Reached at or past the end, and with a single frame.
    const KeyFrame& final = m_frames[last];
    m_cachePosition = final.position;
    m_cacheScale = final.scale;
    m_cacheRotation = final.rotation;
}

Vector3 TweenPath::position(float t) {
    evaluate(m_span * t);
    return m_cachePosition;
}

Vector3 TweenPath::scale(float t) {
    evaluate(m_span * t);
    return m_cacheScale;
}

float TweenPath::rotation(float t) {
    evaluate(m_span * t);
    return m_cacheRotation;
}
