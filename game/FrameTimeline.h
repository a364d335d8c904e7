#pragma once
// A sequence of animation frames, each shown for its own number of
// milliseconds. Plain value; no clock of its own.

#include <cstdint>
#include <vector>

class FrameTimeline {
public:
    void add(int32_t frame, int32_t duration);
    // The frame of the first entry whose running sum of durations reaches t;
    // the last frame past the end; 0 without entries.
    int32_t frameAt(int32_t t) const;
    void clear();
    int32_t getTotal() const { return m_total; }

private:
    struct Entry {
        int32_t frame;
        int32_t duration;
    };
    int32_t m_total = 0;
    std::vector<Entry> m_entries;
};
