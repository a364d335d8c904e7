/*
 * Gives a game's counters by index, so that a caller can walk keys and values together; an index
 * out of range yields "" and 0.
 */
#include "game/GameStatsRecord.h"

namespace {
const char* const kNames[GameStatsRecord::kFieldCount] = {
    "score",     "mode",           "diff",        "gameTime",   "bloopsUsed", "magicBloops",
    "dropCount", "skullDropCount", "bounceCount", "gameStreak", "dropStreak"};
}

const char* GameStatsRecord::fieldName(int index) {
    return index >= 0 && index < kFieldCount ? kNames[index] : "";
}

int32_t GameStatsRecord::field(int index) const {
    // Must keep the order of kNames, or a value goes out under another counter's key.
    const int32_t values[kFieldCount] = {score,       mode,        diff,      gameTime,
                                         bloopsUsed,  magicBloops, dropCount, skullDropCount,
                                         bounceCount, gameStreak,  dropStreak};
    return index >= 0 && index < kFieldCount ? values[index] : 0;
}
