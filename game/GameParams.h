#pragma once
// The flat record the main menu fills when a game starts and hands to the
// game screen, which copies what it keeps. Its first three fields are the
// game's kind (its GameTypeKey). The tournament and custom fields are always
// filled; only the modes that use them read them.

#include "game/Difficulty.h"
#include "records/GameTypeKey.h"

#include <cstdint>

struct GameParams {
    int32_t players = 0;                        // 0 single player, 1 multiplayer
    int32_t mode = 0;                           // a GameModes::Mode
    int32_t difficulty = Difficulties::kMedium; // a Difficulties::Level
    uint32_t seed = 0;                          // the game number, 0..2147483647
    int32_t tournamentRounds = 1;
    int32_t tournamentPlayers = 2;
    uint8_t continueGame = 0;
    int32_t customRows = 14;
    int32_t customColumns = 17;
    int32_t customStartingRows = 8;
    int32_t customSkulls = 0;
    int32_t customDangerSteps = 8;

    GameTypeKey getGameTypeKey() const { return GameTypeKey(players, mode, difficulty); }
};
