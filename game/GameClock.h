#pragma once
// The clock the board stamps its changes with: milliseconds that wrap at
// 2^32, from the program's own clock. Not owned by its users.

#include <cstdint>

class GameClock {
public:
    virtual ~GameClock() = default;
    virtual uint32_t getTicks() const = 0;
};
