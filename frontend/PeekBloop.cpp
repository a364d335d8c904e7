#include "frontend/PeekBloop.h"

#include <algorithm>

PeekBloop::PeekBloop(BloopDesc desc, Path* path, uint32_t durationMs)
    : m_desc(desc), m_path(path), m_duration(durationMs) {
    update(0);
}

bool PeekBloop::update(uint32_t elapsedMs) {
    // A zero duration would divide by zero; such a peek is over at once.
    const float t =
        m_duration == 0 ? 2.0f : static_cast<float>(elapsedMs) / static_cast<float>(m_duration);
    const float u = std::min(1.0f, t);
    if (m_path) {
        m_position = m_path->position(u);
        m_scale = m_path->scale(u);
        m_rotation = m_path->rotation(u);
    }
    return t > 1.0f;
}
