#pragma once
// What a landing piece does, by kind. A handler gets the free cell where the
// piece came to rest and writes the score and danger changes of the landing,
// which the caller applies afterwards; the sound position's x is the stereo
// pan of the landing column. Kinds that are never fired have no handler.

#include "core/Vector3.h"
#include "game/BloopDesc.h"

#include <cstdint>

class Game;
class GameServices;

using CollisionHandler = void (*)(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services,
                                  Game* game, BloopDesc piece, int32_t row, int32_t col,
                                  Vector3* soundPosition);

// Sticks, or carries off the group it completes and drops what then hangs
// from nothing.
void landColorBloop(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
                    BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition);
// Sends five pieces of one colour to the cells around the landing.
void landRowbuilder(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
                    BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition);
// Shakes, then knocks its neighbours away.
void landStone(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
               BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition);
// Completes every neighbouring group that it brings to three.
void landWildcard(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
                  BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition);

// Indexed by kind, 0..12.
extern const CollisionHandler CollisionHandlerTable[BloopDesc::kKindCount];
