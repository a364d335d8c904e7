#pragma once

// The game's one random generator, MT19937. The game seeds one with the game
// number, so the same number always deals the same game; whole games replay
// from it, so both scaled draws are computed in single precision exactly as
// written here, rounding included. Other users seed theirs from the clock.
//
// The state is 624 words and an index: 624 means "regenerate before the next
// draw", 625 "never seeded" (the first draw then seeds with 5489, as the
// reference generator does). Copying or restoring a generator reproduces its
// future draws exactly. Main thread only; each user owns its own instance.

#include <cstdint>

class MersenneTwister {
public:
    static constexpr uint32_t kStateWords = 624;
    static constexpr int32_t kIndexRegenerate = 624;
    static constexpr int32_t kIndexUnseeded = 625;

    // Seeded with the wall clock in seconds, time(NULL).
    MersenneTwister();
    explicit MersenneTwister(uint32_t seed);
    // Restores a saved generator; see setState.
    MersenneTwister(int32_t index, const uint32_t* words);
    MersenneTwister(const MersenneTwister& other);
    MersenneTwister& operator=(const MersenneTwister& other);

    // Takes the index and copies kStateWords words. An index outside 0..625
    // (a damaged save) becomes 624, so the next draw regenerates from the
    // words instead of reading outside them.
    void setState(int32_t index, const uint32_t* words);
    // Copies kStateWords words into buffer.
    void getState(uint32_t* buffer) const;
    static uint32_t stateSize() { return kStateWords; }
    int32_t getIndex() const { return m_index; }

    // The MT19937 initialisation; the index becomes 624.
    void seed(uint32_t value);

    // The next tempered 32-bit output, the reference MT19937 sequence.
    uint32_t next();
    // The next output scaled to [0, 1] in single precision; exactly 1.0 for
    // outputs from 0xFFFFFF80 up.
    float nextFloat();
    // A draw in [0, n) for n >= 1, 0 for n = 0; one output consumed.
    int32_t nextInt(uint32_t n);

    // The scaling of nextFloat for a raw output: float(raw) * 2^-32.
    static float scaleToFloat(uint32_t raw);
    // The scaling of nextInt for a raw output: trunc(scaleToFloat(raw) *
    // float(n)), kept below n for n >= 1 (the float product can round up to
    // n), then its low 32 bits.
    static int32_t scaleToInt(uint32_t raw, uint32_t n);

private:
    void regenerate();

    uint32_t m_state[kStateWords];
    int32_t m_index;
};
