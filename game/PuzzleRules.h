#pragma once
// Puzzle: the levels are the puzzles of one set, played in order, each with
// its own board, size, danger limit and shot allowance. The score runs on
// from puzzle to puzzle. The place to continue from is saved under the game
// type and the CRC of the set's bytes (as a signed extra), so that it
// continues only in exactly that set: a cleared puzzle moves it on to the
// next one, with the score that one begins with, as soon as its tally is
// over; a lost or abandoned game keeps the puzzle where it stopped, with the
// score that puzzle began with; a completed set saves (0, 0). A game ended
// (by a quit) after its puzzle was cleared and before the next began counts
// that puzzle as cleared: the place is the next one, or the set is complete.
//
// A saved index outside the set (a damaged file) is no saved progress: the
// game starts at the first puzzle with no score, since a score kept with
// another puzzle than its own would be wrong.

#include "game/GameParams.h"
#include "game/GameRecords.h"
#include "game/PuzzleArray.h"
#include "game/Rules.h"

#include <cstdint>
#include <memory>

class PuzzleRules : public Rules {
public:
    // set: at least one puzzle (fatal otherwise), owned from now on. host:
    // its progress holds the place to continue (may be null: nothing to
    // continue).
    PuzzleRules(const GameParams& params, std::unique_ptr<PuzzleArray> set, uint32_t setCrc,
                GameHost* host);

    int32_t getRows() const override { return current().getRows(); }
    int32_t getColumns() const override { return current().getColumns(); }
    int32_t getDangerSteps() const override { return current().getDangerIncrements(); }
    int32_t getShotAllowance() const override { return current().getShotAllowance(); }
    // Empty until the puzzle's board is filled.
    String getTitle() const override { return m_title; }
    void addAssets(GameAssets*) override {}
    void pause(GameServices*, Game*) override {}
    void resume(GameServices*, Game*) override {}
    void start(GameServices*, Game*) override {}
    // The puzzle is cleared; it counts so from now on.
    void levelWon(GameServices*, Game*) override { m_cleared = true; }
    // Remembers the score the next puzzle begins with and saves the place
    // there, then the next level.
    void levelDone(GameServices* services, Game* game, GameHost* host) override;
    void gameLost(GameServices*, Game*) override {}
    void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                  bool won) override;
    void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                       HighScoreList* list) override;
    void onDangerFull(GameServices* services, Game* game, Board* board,
                      MersenneTwister* rng) override;
    // The puzzle's layout; the generator is not used.
    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    String getBackgroundPath() const override { return String(); }
    String getMusicPath() const override { return String(); }
    bool hasNextLevel() const override { return m_index + 1 < m_puzzles->getCount(); }
    void nextLevel() override;

    int32_t getIndex() const { return m_index; }
    int32_t getLevelStartScore() const { return m_levelStartScore; }
    uint32_t getSetCrc() const { return m_setCrc; }
    const PuzzleArray& getPuzzles() const { return *m_puzzles; }

private:
    const Puzzle& current() const { return m_puzzles->at(m_index); }
    // Where a game ended now would continue: the next puzzle once this one
    // is cleared, with the score the game has.
    SavedPlace place(const Game* game) const;
    SavedPlace placeAt(int32_t level, int32_t score) const;

    std::unique_ptr<PuzzleArray> m_puzzles;
    int32_t m_index = 0;
    String m_title;
    GameTypeKey m_key;
    uint8_t m_continuing;
    uint32_t m_setCrc;
    int32_t m_levelStartScore = 0;
    // The score the continued puzzle began with.
    int32_t m_savedScore = 0;
    // The current puzzle is cleared; the next has not begun.
    bool m_cleared = false;
};
