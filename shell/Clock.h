#pragma once

// The main loop's time source: milliseconds that wrap at 2^32, and a sleep.
// The game uses SDL's ticks; tests drive a fake one.

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;

    virtual uint32_t getTicks() = 0;
    virtual void delay(uint32_t milliseconds) = 0;
};

// SDL_GetTicks and SDL_Delay.
class SdlClock : public Clock {
public:
    uint32_t getTicks() override;
    void delay(uint32_t milliseconds) override;
};
