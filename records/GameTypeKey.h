#pragma once
// The kind of a game: player count, mode and difficulty. High-score tables,
// profile score lists and saved progress are all filed under it. The fields
// are plain signed integers as stored in the record files (players 0 one,
// 1 several; mode 0..5; difficulty 0..5); this type only compares and hashes
// them, their meaning belongs to the game. A key read from a hostile file may
// hold any values, so the hash works on the unsigned bit patterns.

#include <cstdint>

struct GameTypeKey {
    int32_t players = 0;
    int32_t mode = 0;
    int32_t difficulty = 0;

    GameTypeKey() = default;
    GameTypeKey(int32_t playersValue, int32_t modeValue, int32_t difficultyValue)
        : players(playersValue), mode(modeValue), difficulty(difficultyValue) {}

    bool operator==(const GameTypeKey& other) const {
        return players == other.players && mode == other.mode && difficulty == other.difficulty;
    }
    bool operator!=(const GameTypeKey& other) const { return !(*this == other); }

    // (players << 16) | (mode << 8) | difficulty, a bitwise OR in uint32.
    uint32_t hash() const {
        return (static_cast<uint32_t>(players) << 16) | (static_cast<uint32_t>(mode) << 8) |
               static_cast<uint32_t>(difficulty);
    }
};
