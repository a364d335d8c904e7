/*
 * Returns the ticks before adding the step: starting at 100 with step 5, reads give 100, then 105.
 */
#include "tests/support/FakeClock.h"

uint32_t FakeClock::getTicks() {
    const uint32_t now = m_ticks;
    m_ticks += m_stepPerRead;
    return now;
}

void FakeClock::delay(uint32_t milliseconds) {
    m_delays.push_back(milliseconds);
    if (m_delayAdvances) {
        m_ticks += milliseconds;
    }
}
