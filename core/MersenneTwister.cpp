#include "core/MersenneTwister.h"

#include <cstring>
#include <ctime>

namespace {

const uint32_t kMiddle = 397;
const uint32_t kMatrixA = 0x9908B0DFu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7FFFFFFFu;
const uint32_t kDefaultSeed = 5489u;
// 2^-32 as a float.
const float kScale = 2.3283064e-10f;

uint32_t twist(uint32_t current, uint32_t following, uint32_t far) {
    const uint32_t y = (current & kUpperMask) | (following & kLowerMask);
    return far ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
}

} // namespace

MersenneTwister::MersenneTwister() : m_index(kIndexUnseeded) {
    seed(static_cast<uint32_t>(std::time(nullptr)));
}

MersenneTwister::MersenneTwister(uint32_t value) : m_index(kIndexUnseeded) {
    seed(value);
}

MersenneTwister::MersenneTwister(int32_t index, const uint32_t* words) : m_index(kIndexUnseeded) {
    setState(index, words);
}

MersenneTwister::MersenneTwister(const MersenneTwister& other) : m_index(other.m_index) {
    std::memcpy(m_state, other.m_state, sizeof(m_state));
}

MersenneTwister& MersenneTwister::operator=(const MersenneTwister& other) {
    m_index = other.m_index;
    std::memcpy(m_state, other.m_state, sizeof(m_state));
    return *this;
}

void MersenneTwister::setState(int32_t index, const uint32_t* words) {
    std::memcpy(m_state, words, sizeof(m_state));
    m_index = index < 0 || index > kIndexUnseeded ? kIndexRegenerate : index;
}

void MersenneTwister::getState(uint32_t* buffer) const {
    std::memcpy(buffer, m_state, sizeof(m_state));
}

void MersenneTwister::seed(uint32_t value) {
    m_state[0] = value;
    for (uint32_t i = 1; i < kStateWords; ++i) {
        const uint32_t prev = m_state[i - 1];
        m_state[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
    }
    m_index = kIndexRegenerate;
}

void MersenneTwister::regenerate() {
    uint32_t k = 0;
    for (; k < kStateWords - kMiddle; ++k) {
        m_state[k] = twist(m_state[k], m_state[k + 1], m_state[k + kMiddle]);
    }
    for (; k < kStateWords - 1; ++k) {
        m_state[k] = twist(m_state[k], m_state[k + 1], m_state[k + kMiddle - kStateWords]);
    }
    m_state[kStateWords - 1] = twist(m_state[kStateWords - 1], m_state[0], m_state[kMiddle - 1]);
    m_index = 0;
}

uint32_t MersenneTwister::next() {
    if (m_index >= kIndexRegenerate) {
        if (m_index == kIndexUnseeded) {
            seed(kDefaultSeed);
        }
        regenerate();
    }
    uint32_t y = m_state[m_index];
    ++m_index;
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

float MersenneTwister::scaleToFloat(uint32_t raw) {
    // uint32 -> float rounds to nearest, ties to even, as the double route
    // does: every uint32 is exact in a double.
    const float u = static_cast<float>(static_cast<double>(raw));
    return u * kScale;
}

int32_t MersenneTwister::scaleToInt(uint32_t raw, uint32_t n) {
    const float nf = static_cast<float>(static_cast<double>(n));
    const float p = scaleToFloat(raw) * nf;
    int64_t value = static_cast<int64_t>(p);
    // Callers treat the result as an index below n ("1 + nextInt(7)" is a
    // colour, never a skull). The product rounds up to n for the top raw
    // values; the draw itself is unchanged, so every game number still deals
    // the same game.
    if (n >= 1 && value > static_cast<int64_t>(n) - 1) {
        value = static_cast<int64_t>(n) - 1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

float MersenneTwister::nextFloat() {
    return scaleToFloat(next());
}

int32_t MersenneTwister::nextInt(uint32_t n) {
    return scaleToInt(next(), n);
}
