#pragma once
// The eleven counters of a game, carried from level to level. The names in
// the comments are the keys under which they are posted.

#include <cstdint>

struct GameStatsRecord {
    int32_t score = 0;          // "score": mirrors the game's score
    int32_t mode = 0;           // "mode"
    int32_t diff = 0;           // "diff"
    int32_t gameTime = 0;       // "gameTime": ms from the level's start to its end
    int32_t bloopsUsed = 0;     // "bloopsUsed": shots fired
    int32_t magicBloops = 0;    // "magicBloops": magic pieces fired
    int32_t dropCount = 0;      // "dropCount": pieces and groups knocked off
    int32_t skullDropCount = 0; // "skullDropCount": of those, the skulls
    int32_t bounceCount = 0;    // "bounceCount": wall bounces
    int32_t gameStreak = 0;     // "gameStreak": nothing writes it
    int32_t dropStreak = 0;     // "dropStreak": longest run of dropping shots

    static constexpr int kFieldCount = 11;
    // The posting key of field i (0..10), in the order above.
    static const char* fieldName(int index);
    int32_t field(int index) const;
};
