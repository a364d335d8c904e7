/*
 * Finds a frame by summing durations: with entries of 100 and 50 ms, t = 100 still gives the first
 * frame and 101 the second.
 */
#include "game/FrameTimeline.h"

void FrameTimeline::add(int32_t frame, int32_t duration) {
    m_entries.push_back(Entry{frame, duration});
    m_total += duration;
}

int32_t FrameTimeline::frameAt(int32_t t) const {
    int32_t sum = 0;
    for (const Entry& entry : m_entries) {
        sum += entry.duration;
        if (sum >= t) {
            return entry.frame;
        }
    }
    return m_entries.empty() ? 0 : m_entries.back().frame;
}

void FrameTimeline::clear() {
    m_entries.clear();
    m_total = 0;
}
