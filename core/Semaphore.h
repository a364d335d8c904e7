#pragma once

// A counting semaphore over SDL's, the game's only lock primitive. With the
// value 1 it serves as a mutex: wait to lock, post to unlock. It works before
// SDL_Init. Not copyable: the handle is owned.

#include <cstdint>

struct SDL_semaphore;

class Semaphore {
public:
    explicit Semaphore(int initial);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Blocks until the value is positive, then decrements it.
    void wait();
    // Waits at most ms milliseconds; true when the value was taken. SDL 1.2
    // reports a timeout as -1 on some builds, so only 0 counts as taken.
    bool waitTimeout(uint32_t ms);
    // Increments the value, waking one waiter.
    void post();
    // The current value.
    uint32_t value() const;

private:
    SDL_semaphore* m_handle;
};
