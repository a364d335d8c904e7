#pragma once
// The difficulties by number. The number is what a game's parameters, its
// GameTypeKey and every record file (high scores, profiles, saved progress,
// the menu's last choice) keep, so each difficulty holds its number for good.
// Custom plays the board values the player set up; the others come from each
// mode's table. The unscoped enum converts to those int32_t fields as it
// stands.

#include <cstdint>

namespace Difficulties {
enum Level : int32_t {
    kChild = 0,
    kEasy = 1,
    kMedium = 2,
    kHard = 3,
    kEvil = 4,
    kCustom = 5,
};
// The number of difficulties; every difficulty is below it.
constexpr int32_t kCount = 6;
} // namespace Difficulties
