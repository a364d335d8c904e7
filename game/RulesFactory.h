#pragma once
// The rules of a game by its mode (GameModes), for the game screen and the
// headless runner alike; Single Game for every value that names no other
// mode. Puzzle mode reads its set here; when the default set stands in for the
// chosen one, the record's continue flag is cleared, so that a place saved in
// another set is not resumed. The host's progress gives the place a continued
// game starts from.

#include "core/RefPtr.h"
#include "game/GameMode.h"
#include "game/GameParams.h"
#include "game/PuzzleSetSource.h"
#include "game/Rules.h"

class GameHost;

// params: the record as the game plays it (Puzzle mode may clear its
// continue flag). puzzleSet: read in Puzzle mode only.
RefPtr<Rules> createRules(GameParams& params, GameHost* host, const PuzzleSetChoice& puzzleSet);
