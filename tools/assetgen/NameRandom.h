// A small deterministic random generator seeded from a text (a member's
// name), so every member comes out the same whatever order or thread makes
// it. splitmix64 steps; never shared between members.
#pragma once

#include <cstdint>
#include <string>

class NameRandom {
public:
    explicit NameRandom(const std::string& seedText);
    explicit NameRandom(uint64_t seed) : m_state(seed) {}

    uint64_t next();
    double uniform();                      // [0, 1)
    double range(double low, double high); // [low, high)
    int below(int n);                      // [0, n[, n >= 1
    int between(int low, int high);        // [low, high], both included

private:
    uint64_t m_state;
};

// CRC-32 (zlib polynomial) of a text; the Ogg serial of a member.
uint32_t textCrc32(const std::string& text);
