#pragma once
// One random board at a difficulty; clearing it wins the game, an overflow
// loses it. A full danger bar presses the ceiling down a row. The other modes
// build on the same difficulty table.

#include "game/GameParams.h"
#include "game/Rules.h"

#include <cstdint>

class SingleGameRules : public Rules {
public:
    // The six values of one difficulty.
    struct Difficulty {
        int32_t dangerSteps;
        int32_t columns;
        int32_t rows;
        int32_t startingRows;
        int32_t skulls;
        int32_t shotAllowance;
    };
    static constexpr int32_t kCustomShotAllowance = 200;

    // The values of a difficulty; Custom takes the record's custom fields,
    // and a difficulty outside 0..5 plays as Medium.
    static Difficulty difficultyValues(const GameParams& params);
    // "#" and the game number, unsigned: the title of every numbered game.
    static String numberTitle(uint32_t seed);
    // The ceiling presses one row down, with the drill.
    static void pressCeiling(Game* game, Board* board);

    explicit SingleGameRules(const GameParams& params);

    int32_t getRows() const override { return m_rows; }
    int32_t getColumns() const override { return m_columns; }
    int32_t getDangerSteps() const override { return m_dangerSteps; }
    int32_t getShotAllowance() const override { return m_shotAllowance; }
    String getTitle() const override { return m_title; }
    void addAssets(GameAssets*) override {}
    void pause(GameServices*, Game*) override {}
    void resume(GameServices*, Game*) override {}
    void start(GameServices*, Game*) override {}
    void levelWon(GameServices*, Game*) override {}
    void levelDone(GameServices* services, Game* game, GameHost* host) override;
    void gameLost(GameServices*, Game*) override {}
    void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                  bool won) override;
    void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                       HighScoreList* list) override;
    void onDangerFull(GameServices* services, Game* game, Board* board,
                      MersenneTwister* rng) override;
    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    String getBackgroundPath() const override { return String(); }
    String getMusicPath() const override { return String(); }
    bool hasNextLevel() const override { return false; }
    void nextLevel() override {}

    virtual void setName(const String& name) { m_name = name; }
    int32_t getStartingRows() const { return m_startingRows; }
    int32_t getSkulls() const { return m_skulls; }

private:
    int32_t m_rows;
    int32_t m_columns;
    int32_t m_startingRows;
    int32_t m_skulls;
    int32_t m_dangerSteps;
    int32_t m_shotAllowance;
    String m_title;
    String m_name;
};
