#include "core/Semaphore.h"

#include "core/Precondition.h"

#include <SDL_mutex.h>
#include <cerrno>

Semaphore::Semaphore(int initial)
    : m_handle(SDL_CreateSemaphore(initial < 0 ? 0u : static_cast<Uint32>(initial))) {
    bloopRequire(m_handle != nullptr, "SDL_CreateSemaphore");
}

Semaphore::~Semaphore() {
    SDL_DestroySemaphore(m_handle);
}

void Semaphore::wait() {
    // A signal arriving during the wait (SIGTERM becomes a quit event) must
    // not let the caller through without the value.
    for (;;) {
        errno = 0;
        if (SDL_SemWait(m_handle) == 0) {
            return;
        }
        if (errno != EINTR) {
            preconditionFailed("SDL_SemWait");
        }
    }
}

bool Semaphore::waitTimeout(uint32_t ms) {
    return SDL_SemWaitTimeout(m_handle, ms) == 0;
}

void Semaphore::post() {
    SDL_SemPost(m_handle);
}

uint32_t Semaphore::value() const {
    return SDL_SemValue(m_handle);
}
