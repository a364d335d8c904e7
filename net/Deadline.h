#pragma once

// A point in time on the monotonic clock (std::chrono::steady_clock, which is
// CLOCK_MONOTONIC here), so that a changed wall clock neither ends a request
// early nor stretches it.

#include <chrono>
#include <cstdint>

class Deadline {
public:
    typedef std::chrono::steady_clock Clock;

    // ms milliseconds from now.
    explicit Deadline(uint32_t ms) : m_end(Clock::now() + std::chrono::milliseconds(ms)) {}

    // The earlier of this deadline and ms milliseconds from now.
    Deadline earlier(uint32_t ms) const {
        const Deadline other(ms);
        return other.m_end < m_end ? other : *this;
    }

    bool passed() const { return Clock::now() >= m_end; }
    // Milliseconds left, rounded up so that a wait of that long reaches the
    // deadline; 0 once it has passed.
    int remainingMs() const {
        const auto left = m_end - Clock::now();
        if (left <= Clock::duration::zero()) {
            return 0;
        }
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
    }
    Clock::time_point time() const { return m_end; }

private:
    Clock::time_point m_end;
};
