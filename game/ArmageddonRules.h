#pragma once
// Armageddon: one random board, as in a Single Game, but the danger also
// grows with time (the DangerTimer), and a full danger bar pushes a new row
// of pieces in at the top instead of pressing the ceiling; at Hard and above
// some of them are skulls. The shot allowance is the timer's divisor.
//
// The timer belongs to the level: it runs from Rules::start to the level's
// end (won, lost or abandoned) and never longer, so it cannot outlive the
// game it reads. A pause takes it off the services' list and a resume puts
// it back, each only while it runs; the paused flag is kept at any time, so
// a start during a pause leaves the timer off until the resume. The rules
// take it off when the game is over and when they go.

#include "core/RefPtr.h"
#include "game/DangerTimer.h"
#include "game/GameParams.h"
#include "game/Rules.h"

#include <cstdint>

class ArmageddonRules : public Rules {
public:
    // The values of one difficulty.
    struct Difficulty {
        int32_t dangerSteps;
        float rate;
        int32_t columns;
        int32_t rows;
        int32_t startingRows;
        int32_t skulls;
        float skullChance;
        int32_t divisor;
    };

    // Custom takes the record's sizes, skulls and danger; a difficulty
    // outside 0..5 plays as Medium.
    static Difficulty difficultyValues(const GameParams& params);

    explicit ArmageddonRules(const GameParams& params);
    ~ArmageddonRules() override;

    int32_t getRows() const override { return m_values.rows; }
    int32_t getColumns() const override { return m_values.columns; }
    int32_t getDangerSteps() const override { return m_values.dangerSteps; }
    int32_t getShotAllowance() const override { return m_values.divisor; }
    String getTitle() const override { return m_title; }
    void addAssets(GameAssets*) override {}
    void pause(GameServices* services, Game* game) override;
    void resume(GameServices* services, Game* game) override;
    void start(GameServices* services, Game* game) override;
    void levelWon(GameServices* services, Game* game) override;
    void levelDone(GameServices* services, Game* game, GameHost* host) override;
    void gameLost(GameServices* services, Game* game) override;
    void gameOver(GameServices* services, Game* game, GameHost* host, HighScoreList* list,
                  bool won) override;
    void gameAbandoned(GameServices* services, Game* game, GameHost* host,
                       HighScoreList* list) override;
    // A new top row: one float draw a column decides a skull, and a piece
    // that is not one takes a second draw for its colour.
    void onDangerFull(GameServices* services, Game* game, Board* board,
                      MersenneTwister* rng) override;
    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    String getBackgroundPath() const override { return String(); }
    String getMusicPath() const override { return String(); }
    bool hasNextLevel() const override { return false; }
    void nextLevel() override {}

    const Difficulty& getValues() const { return m_values; }
    // Whether the timer is on the services' list now.
    bool isTimerAttached() const { return m_attached; }

private:
    void attachTimer();
    void detachTimer();
    // The level is over: the timer stops for good.
    void stopTimer();

    Difficulty m_values;
    String m_title;
    RefPtr<DangerTimer> m_timer;
    // The services the timer runs on; set by start.
    GameServices* m_services = nullptr;
    bool m_running = false;
    bool m_attached = false;
    uint8_t m_paused = 0;
};
