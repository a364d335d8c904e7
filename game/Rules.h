#pragma once
// The rules of one game mode and difficulty: board size, danger limit, shot
// allowance, title, how a board is filled, what an overflowing danger does,
// the order of levels and what is recorded at the end. The game screen keeps
// one for the whole game and hands it to every level's Game, which holds a
// reference of its own.

#include "core/RefCounter.h"
#include "core/String.h"

#include <cstdint>

class Board;
class Game;
class GameAssets;
class GameHost;
class GameServices;
class HighScoreList;
class MersenneTwister;

class Rules : public RefCounter {
public:
    ~Rules() override = default;

    virtual int32_t getRows() const = 0;
    virtual int32_t getColumns() const = 0;
    // When the danger rises above this, it restarts at 0 and onDangerFull runs.
    virtual int32_t getDangerSteps() const = 0;
    virtual int32_t getShotAllowance() const = 0;
    virtual String getTitle() const = 0;
    // Images the mode draws itself join the game screen's own group.
    virtual void addAssets(GameAssets* assets) = 0;
    virtual void pause(GameServices* services, Game* game) = 0;
    virtual void resume(GameServices* services, Game* game) = 0;
    virtual void start(GameServices* services, Game* game) = 0;
    virtual void levelWon(GameServices* services, Game* game) = 0;
    virtual void levelDone(GameServices* services, Game* game, GameHost* host) = 0;
    virtual void gameLost(GameServices* services, Game* game) = 0;
    // Records the result and ends in GameHost::askHighScore or afterHighScore.
    virtual void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                          bool won) = 0;
    virtual void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                               HighScoreList* list) = 0;
    virtual void onDangerFull(GameServices* services, Game* game, Board* board,
                              MersenneTwister* rng) = 0;
    // The last step of building a Game, before its first pieces are chosen.
    virtual void fillBoard(Game* game, Board* board, MersenneTwister* rng) = 0;
    // Empty: the background or music chosen in the preferences.
    virtual String getBackgroundPath() const = 0;
    virtual String getMusicPath() const = 0;
    virtual bool hasNextLevel() const = 0;
    virtual void nextLevel() = 0;
};
