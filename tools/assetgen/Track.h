// A mono buffer of samples that the synthesised voices are mixed into, at
// its own sample rate, with the voices themselves: glided tones, filtered and
// shift-register noise, plucked strings, bells and sung vowels. Times and
// durations are in seconds from the buffer's start, pitches in Hz;
// a voice running past the end is cut there.
#pragma once

#include "tools/assetgen/NameRandom.h"

#include <cmath>
#include <cstddef>
#include <vector>

enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Pulse12 };

// One cycle of a wave at phase (in cycles, any value), in [-1, 1].
double waveAt(Wave w, double phase);
// The pitch of a MIDI note number, A4 = 69 = 440 Hz.
double noteHz(double midi);

struct Track {
    int m_rate;
    std::vector<double> m_samples;

    Track(int rate, double seconds)
        : m_rate(rate), m_samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

    // A tone gliding exponentially from f0 to f1, with attack and an
    // exponential or linear decay; vibrato in cents.
    void tone(double t0, double dur, double f0, double f1, Wave w, double amp, double attack,
              double decay, double vibrato = 0, double vibHz = 5.5);

    // Noise through a one-pole low-pass whose cutoff glides from c0 to c1.
    void noise(double t0, double dur, double amp, double c0, double c1, double decay,
               NameRandom& random, bool highPass = false);

    // Retro noise: a 15-bit shift register clocked at a fixed rate.
    void lfsrNoise(double t0, double dur, double amp, double clockHz, double decay);

    // Plucked string (Karplus-Strong).
    void pluck(double t0, double dur, double hz, double amp, NameRandom& random,
               double damping = 0.996);

    // Metal: inharmonic partials, each decaying at its own rate.
    void bell(double t0, double dur, double hz, double amp, const std::vector<double>& ratios,
              double decay);

    // A sung vowel: a pulse train through two formant resonators.
    void vowel(double t0, double dur, double hz0, double hz1, double f1a, double f2a, double f1b,
               double f2b, double amp);
};
