/*
 * Keeps a rolling mean of pass times and counts how many passes in a row it stays too slow. Until
 * the ring fills, the mean covers just the passes so far.
 */
#include "shell/FrameTimeMonitor.h"

namespace {

constexpr uint32_t kSlowStreakLimit = 11;
constexpr float kSlowFrameRate = 15.0f;

} // namespace

const char* const FrameTimeMonitor::kWarningTitle = "Performance Warning";
const char* const FrameTimeMonitor::kWarningText =
    "It looks like your computer is having some trouble running Bloopland at full speed.\n\n"
    "Please make sure your graphics card's drivers are up to date. If the problem continues, "
    "please report it to the Bloopland developers.";

bool FrameTimeMonitor::add(uint32_t elapsedMs) {
    // At least 1, so the mean below cannot be zero when it divides.
    if (elapsedMs < 1) {
        elapsedMs = 1;
    } else if (elapsedMs > 200) {
        elapsedMs = 200;
    }
    m_times[m_next] = elapsedMs;
    m_next = (m_next + 1) % kFrames;
    if (m_count < kFrames) {
        ++m_count;
    }
    uint32_t sum = 0;
    for (size_t i = 0; i < m_count; ++i) {
        sum += m_times[i];
    }
    const uint32_t mean = sum / static_cast<uint32_t>(m_count);
    const float rate = 1000.0f / static_cast<float>(mean);
    // The mean is a whole number: 66 ms gives 15.15 and resets the streak, 67 gives 14.93 and
    // counts.
    if (!(rate < kSlowFrameRate)) {
        m_slowStreak = 0;
        return false;
    }
    ++m_slowStreak;
    return m_slowStreak >= kSlowStreakLimit;
}
