#include "core/Semaphore.h"

#include <chrono>

Semaphore::Semaphore(int initial) : m_value(initial < 0 ? 0u : static_cast<uint32_t>(initial)) {}

void Semaphore::wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A wake-up without the value (a signal arriving during the wait, say:
    // SIGTERM becomes a quit event) waits again.
    m_available.wait(lock, [this] { return m_value > 0; });
    --m_value;
}

bool Semaphore::waitTimeout(uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_available.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return m_value > 0; })) {
        return false;
    }
    --m_value;
    return true;
}

void Semaphore::post() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_value;
    }
    m_available.notify_one();
}

uint32_t Semaphore::value() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_value;
}
