/*
 * Plays a set's puzzles in order, with m_index as the current one and m_cleared marking the time
 * between clearing it and moving on. The constructor reads a saved place, and fillBoard applies
 * its score once and lays out the board. After a win levelWon sets m_cleared, levelDone saves the
 * following place, and nextLevel advances the index. Both ways of ending a game go through
 * gameOver, which hands the current place to recordEndedGame.
 */
#include "game/PuzzleRules.h"

#include "core/Precondition.h"
#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "game/GameRecords.h"
#include "game/PuzzleSetSource.h"
#include "game/SingleGameRules.h"
#include "records/ProgressStore.h"

#include <string>

PuzzleRules::PuzzleRules(const GameParams& params, std::unique_ptr<PuzzleArray> set,
                         uint32_t setCrc, GameHost* host)
    : m_puzzles(std::move(set)), m_key(params.getGameTypeKey()), m_continuing(params.continueGame),
      m_setCrc(setCrc) {
    bloopRequire(m_puzzles != nullptr && m_puzzles->getCount() > 0,
                 "puzzle rules without a puzzle to play");
    ProgressStore* progress = host != nullptr ? host->getProgressStore() : nullptr;
    if (m_continuing == 0 || progress == nullptr) {
        return;
    }
    // saved[0] is the puzzle index and saved[1] the score it began with. An index out of range
    // leaves both members at 0, so fillBoard then sets the score to 0.
    const int32_t* saved = progress->get(m_key, puzzleProgressExtra(m_setCrc));
    if (saved[0] >= 0 && saved[0] < m_puzzles->getCount()) {
        m_index = saved[0];
        m_savedScore = saved[1];
    }
}

SavedPlace PuzzleRules::placeAt(int32_t index, int32_t score) const {
    SavedPlace place;
    place.key = m_key;
    place.extra = puzzleProgressExtra(m_setCrc);
    place.level = index;
    place.score = score;
    return place;
}

// With m_index 2 and a start score of 500, a game ended during the puzzle gives (2, 500); ended
// after clearing it with 800, it gives (3, 800).
SavedPlace PuzzleRules::place(const Game* game) const {
    return m_cleared ? placeAt(m_index + 1, game->getScore()) : placeAt(m_index, m_levelStartScore);
}

void PuzzleRules::levelDone(GameServices*, Game* game, GameHost* host) {
    m_levelStartScore = game->getScore();
    // m_index still names the cleared puzzle here, hence the + 1; after the last puzzle no place
    // is recorded at this point.
    if (hasNextLevel()) {
        recordClearedLevel(host, placeAt(m_index + 1, m_levelStartScore));
    }
    host->nextLevel();
}

// The two change together: with m_cleared left set, place() would skip the puzzle just begun.
void PuzzleRules::nextLevel() {
    ++m_index;
    m_cleared = false;
}

void PuzzleRules::gameOver(GameServices*, Game* game, GameHost* host, HighScoreList* list,
                           bool won) {
    const SavedPlace saved = place(game);
    recordEndedGame(game, host, list, won, &saved);
}

void PuzzleRules::gameAbandoned(GameServices* services, Game* game, GameHost* host,
                                HighScoreList* list) {
    // The last puzzle, cleared: nothing is left to play, the set is complete.
    PuzzleRules::gameOver(services, game, host, list, m_cleared && !hasNextLevel());
}

void PuzzleRules::onDangerFull(GameServices*, Game* game, Board* board, MersenneTwister*) {
    SingleGameRules::pressCeiling(game, board);
}

void PuzzleRules::fillBoard(Game* game, Board* board, MersenneTwister*) {
    // Done once only, so that later levels keep the running score instead of dropping back to the
    // saved one.
    if (m_continuing != 0) {
        game->setScore(m_savedScore);
        m_levelStartScore = m_savedScore;
        m_continuing = 0;
    }
    const Puzzle& puzzle = current();
    for (int32_t row = 0; row < puzzle.getRows(); ++row) {
        for (int32_t column = 0; column < puzzle.getColumns(); ++column) {
            const uint8_t kind = puzzle.getCell(row, column);
            if (kind != 0) {
                board->addPiece(row, column, BloopDesc(kind, 0));
            }
        }
    }
    // The name is the player's text: joined on, never read as a format.
    const std::string numbers =
        std::to_string(m_index + 1) + " of " + std::to_string(m_puzzles->getCount()) + ":";
    // Index 2 in a set of 12 gives "3 of 12:" with the name directly behind it.
    m_title = String(numbers.c_str()) + puzzle.getName();
}
