#pragma once

// Watches how long the main loop's passes take, to warn the player once
// when the game cannot keep up: the mean of the last 60 passes (each counted
// as 1..200 ms) has stood under 15 frames a second for 11 passes in a row.
// A plain value, owned by the application; milliseconds throughout.

#include <cstddef>
#include <cstdint>

class FrameTimeMonitor {
public:
    // What the warning says.
    static const char* const kWarningTitle;
    static const char* const kWarningText;

    // Takes one pass's time; true when the warning is due.
    bool add(uint32_t elapsedMs);
    // Once the warning was shown the monitor stays off for the run.
    bool isEnabled() const { return m_enabled; }
    void disable() { m_enabled = false; }

private:
    static constexpr size_t kFrames = 60;

    bool m_enabled = true;
    uint32_t m_slowStreak = 0;
    // The last kFrames pass times, as a ring: m_count of them end just
    // before m_next.
    uint32_t m_times[kFrames] = {};
    size_t m_count = 0;
    size_t m_next = 0;
};
