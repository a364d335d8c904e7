/*
 * Plain arithmetic on a group size or shot count, with no state.
 */
#include "game/Scoring.h"

namespace {
constexpr uint32_t kScoreCap = 10000;
}

int32_t dropDanger(int32_t n) {
    return -2 * n;
}

int32_t dropScore(int32_t n) {
    // Capped while still unsigned, before the cast: 31 pieces give 9610, while 32 make 10240 and
    // so give 10000.
    const uint32_t score = 10u * static_cast<uint32_t>(n) * static_cast<uint32_t>(n);
    return static_cast<int32_t>(score > kScoreCap ? kScoreCap : score);
}

int32_t transportScore(int32_t n) {
    const uint32_t score = static_cast<uint32_t>(n) * static_cast<uint32_t>(n) + 1u;
    return static_cast<int32_t>(score > kScoreCap ? kScoreCap : score);
}

int32_t shotBonus(int32_t n) {
    const int32_t bonus = 100 * n;
    return bonus < 100 ? 100 : bonus;
}
