/*
 * Produces repeatable random numbers from a text or number seed: next advances the state and mixes
 * it, and the other draws are built on it, so their order fixes the results.
 */
#include "tools/assetgen/NameRandom.h"

#include <zlib.h>

NameRandom::NameRandom(const std::string& seedText) : m_state(0x9E3779B97F4A7C15ull) {
    // FNV-1a spreads every byte of the name over the whole state.
    uint64_t h = 1469598103934665603ull;
    // As unsigned char, bytes above 127 hash alike on every platform.
    for (const unsigned char c : seedText) {
        h = (h ^ c) * 1099511628211ull;
    }
    m_state ^= h;
}

uint64_t NameRandom::next() {
    m_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double NameRandom::uniform() {
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double NameRandom::range(double low, double high) {
    return low + (high - low) * uniform();
}

int NameRandom::below(int n) {
    return static_cast<int>(next() % static_cast<uint64_t>(n));
}

int NameRandom::between(int low, int high) {
    // between(-2, 2) is below(5) minus 2.
    return low + below(high - low + 1);
}

uint32_t textCrc32(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}
