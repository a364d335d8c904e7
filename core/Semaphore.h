#pragma once

// A counting semaphore, the game's only lock primitive. With the value 1 it
// serves as a mutex: wait to lock, post to unlock. It needs nothing started
// first. Not copyable.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class Semaphore {
public:
    explicit Semaphore(int initial);
    ~Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until the value is positive, then decrements it.
    void wait();
    // Waits at most ms milliseconds; true when the value was taken.
    bool waitTimeout(uint32_t ms);
    // Increments the value, waking one waiter.
    void post();
    // The current value.
    uint32_t value() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_available;
    uint32_t m_value;
};
