#pragma once
// The main menu's live choice of game: players, mode and difficulty (in that
// order, also the settings' GameTypeKey), the game number logic, and the
// names and descriptions of every choice. The high-score table and the
// generator are the main menu's, not owned.

#include "core/String.h"
#include "records/GameTypeKey.h"

#include <cstdint>

class HighScoreList;
class HighScoreTable;
class MersenneTwister;

class GameSettings {
public:
    explicit GameSettings(MersenneTwister* generator);

    int32_t getPlayers() const { return m_key.players; }
    int32_t getMode() const { return m_key.mode; }
    int32_t getDifficulty() const { return m_key.difficulty; }
    void setPlayers(int32_t players) { m_key.players = players; }
    void setMode(int32_t mode) { m_key.mode = mode; }
    void setDifficulty(int32_t difficulty) { m_key.difficulty = difficulty; }
    const GameTypeKey& getGameTypeKey() const { return m_key; }

    // The table entry of the current value; the empty String outside the table.
    String getPlayersName() const;
    String getPlayersDescription() const;
    String getModeName() const;
    String getModeDescription() const;
    String getDifficultyName() const;
    String getDifficultyDescription() const;

    HighScoreTable* getHighScores() const { return m_highScores; }
    void setHighScores(HighScoreTable* table) { m_highScores = table; }
    // The list of the settings' kind of game, created on first use.
    HighScoreList* getHighScoreList() const;

    // Fixes the game number v, folded into 0..2147483647 (a negative v has
    // every bit inverted).
    void setSeed(int32_t v);
    void clearSeed() { m_seedFixed = 0; }
    // The fixed number, or a new draw folded the same way.
    uint32_t getSeed();
    bool isSeedFixed() const { return m_seedFixed != 0; }

private:
    GameTypeKey m_key{0, 0, 2};
    HighScoreTable* m_highScores = nullptr;
    uint32_t m_seed = 0;
    uint8_t m_seedFixed = 0;
    MersenneTwister* m_generator;
};
