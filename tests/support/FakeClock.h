#pragma once

// A Clock that stands still until told: a test sets the ticks or advances
// them, and every delay is recorded (and, when asked, moves time on).

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/Clock.h"

class FakeClock : public Clock {
public:
    uint32_t getTicks() override;
    void delay(uint32_t milliseconds) override;

    void setTicks(uint32_t ticks) { m_ticks = ticks; }
    void advance(uint32_t milliseconds) { m_ticks += milliseconds; }
    // Added to the ticks at every read, to make each iteration take time.
    void setStepPerRead(uint32_t milliseconds) { m_stepPerRead = milliseconds; }
    // Delays move the clock on by their length.
    void setDelayAdvances(bool advances) { m_delayAdvances = advances; }

    const std::vector<uint32_t>& delays() const { return m_delays; }
    void clearDelays() { m_delays.clear(); }

private:
    uint32_t m_ticks = 0;
    uint32_t m_stepPerRead = 0;
    bool m_delayAdvances = false;
    std::vector<uint32_t> m_delays;
};
