/*
 * Turns the mode into a new rules object owned by the returned reference; Puzzle mode first loads
 * its set and may change the caller's record.
 */
#include "game/RulesFactory.h"

#include "game/ArmageddonRules.h"
#include "game/JourneyRules.h"
#include "game/PuzzleRules.h"
#include "game/SingleGameRules.h"

#include <utility>

RefPtr<Rules> createRules(GameParams& params, GameHost* host, const PuzzleSetChoice& puzzleSet) {
    switch (params.mode) {
    case GameModes::kArmageddon:
        return RefPtr<Rules>::adopt(new ArmageddonRules(params));
    case GameModes::kPuzzle: {
        PlayablePuzzleSet set =
            openPlayablePuzzleSet(puzzleSet.path, puzzleSet.builtIn, puzzleSet.openPackage);
        // This must come before PuzzleRules is built, whose constructor receives params and would
        // otherwise see the flag still set.
        if (set.fellBack) {
            params.continueGame = 0;
        }
        return RefPtr<Rules>::adopt(new PuzzleRules(params, std::move(set.puzzles), set.crc, host));
    }
    case GameModes::kJourney:
        return RefPtr<Rules>::adopt(new JourneyRules(params, host));
    default:
        return RefPtr<Rules>::adopt(new SingleGameRules(params));
    }
}
