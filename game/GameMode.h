#pragma once
// The game modes by number. The number is what a game's parameters, its
// GameTypeKey and every record file (high scores, profiles, saved progress,
// the menu's last choice) keep, so each mode holds its number for good; a new
// mode takes the next one. The unscoped enum converts to those int32_t fields
// as it stands.

#include <cstdint>

namespace GameModes {
enum Mode : int32_t {
    kSingleGame = 0,
    kArmageddon = 1,
    kPuzzle = 2,
    kJourney = 3,
    kSpider = 4,
    kTournament = 5,
};
// The number of modes; every mode is below it.
constexpr int32_t kCount = 6;
} // namespace GameModes
