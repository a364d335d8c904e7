#pragma once
// The rules of a game by its mode, for the game screen and the headless
// runner alike: 1 Armageddon, 2 Puzzle, 3 Journey, and Single Game for 0
// and every other value. Puzzle mode reads its set here; when the default
// set stands in for the chosen one, the record's continue flag is cleared,
// so that a place saved in another set is not resumed. The host's progress
// gives the place a continued game starts from.

#include "core/RefPtr.h"
#include "game/GameParams.h"
#include "game/PuzzleSetSource.h"
#include "game/Rules.h"

class GameHost;

namespace GameModes {
constexpr int32_t kSingleGame = 0;
constexpr int32_t kArmageddon = 1;
constexpr int32_t kPuzzle = 2;
constexpr int32_t kJourney = 3;
} // namespace GameModes

// params: the record as the game plays it (Puzzle mode may clear its
// continue flag). puzzleSet: read in Puzzle mode only.
RefPtr<Rules> createRules(GameParams& params, GameHost* host, const PuzzleSetChoice& puzzleSet);
