/*
 * Picks the six numbers of a difficulty once, in the constructor, and answers the board's and the
 * game's questions from those copies. The table lookup, the title and the ceiling press are
 * static, so they can be used without an object. A finished and an abandoned game share one
 * recording path, the abandoned one as not won.
 */
#include "game/SingleGameRules.h"

#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Difficulty.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "game/GameRecords.h"

#include <cstdio>

namespace {

// The difficulty number is the index into this table, and each line follows the field order of
// Difficulty; a change to either order must be made in both places.
const SingleGameRules::Difficulty kTable[] = {
    // danger, columns, rows, starting rows, skulls, shots
    {16, 8, 10, 4, 0, 75},   // Child
    {12, 13, 10, 5, 0, 100}, // Easy
    {8, 17, 14, 8, 0, 150},  // Medium
    {7, 14, 14, 8, 6, 200},  // Hard
    {6, 17, 14, 9, 9, 300},  // Evil
};

} // namespace

SingleGameRules::Difficulty SingleGameRules::difficultyValues(const GameParams& params) {
    if (params.difficulty == Difficulties::kCustom) {
        // The starting rows are cut to the board's height: 12 asked for on a board of 10 rows
        // gives 10.
        const int32_t starting = params.customStartingRows < params.customRows
                                     ? params.customStartingRows
                                     : params.customRows;
        return Difficulty{params.customDangerSteps, params.customColumns,
                          params.customRows,        starting,
                          params.customSkulls,      kCustomShotAllowance};
    }
    // The menu never offers another value; anything else plays as Medium
    // rather than reading past the table.
    if (params.difficulty < 0 || params.difficulty >= Difficulties::kCustom) {
        return kTable[Difficulties::kMedium];
    }
    return kTable[params.difficulty];
}

String SingleGameRules::numberTitle(uint32_t seed) {
    // The sign, at most ten digits of a 32-bit number and the terminator need 12 of these 16
    // bytes.
    char title[16];
    std::snprintf(title, sizeof(title), "#%u", static_cast<unsigned>(seed));
    return String(title);
}

void SingleGameRules::pressCeiling(Game* game, Board* board) {
    board->dropCeiling();
    game->playSound(kSoundDrill, kSoundDrillAlt, Vector3(0.0f, 0.0f, 0.0f));
}

SingleGameRules::SingleGameRules(const GameParams& params) {
    const Difficulty values = difficultyValues(params);
    m_rows = values.rows;
    m_columns = values.columns;
    m_startingRows = values.startingRows;
    m_skulls = values.skulls;
    m_dangerSteps = values.dangerSteps;
    m_shotAllowance = values.shotAllowance;
    m_title = numberTitle(params.seed);
}

void SingleGameRules::levelDone(GameServices*, Game*, GameHost* host) {
    host->nextLevel();
}

void SingleGameRules::gameOver(GameServices*, Game* game, GameHost* host, HighScoreList* list,
                               bool won) {
    recordEndedGame(game, host, list, won, nullptr);
}

void SingleGameRules::gameAbandoned(GameServices* services, Game* game, GameHost* host,
                                    HighScoreList* list) {
    // The qualified name keeps the call on this class's gameOver even when a derived class
    // overrides it.
    SingleGameRules::gameOver(services, game, host, list, false);
}

void SingleGameRules::onDangerFull(GameServices*, Game* game, Board* board, MersenneTwister*) {
    pressCeiling(game, board);
}

void SingleGameRules::fillBoard(Game*, Board* board, MersenneTwister* rng) {
    board->randomFill(rng, m_startingRows, m_skulls);
}
