#pragma once
// Mode 4, Spider: one board of the Single Game's difficulties played by two
// at once, one on the cannon and one on the spider. The fill puts the spider
// in the first column below the filled rows; play switches the spider's keys
// and points display on; a full danger bar lets the spider climb a row
// (what hung from it alone drops) before the ceiling presses down; the
// end-of-level bonus is the spider player's too. Nothing is recorded: no
// profile, progress or high score.
//
// Owns the spider (a new fill replaces it). Holds the spider's keys and the
// bonus watcher while they are on the services' lists and takes them off
// when it goes; the points display is the host's.

#include "core/RefPtr.h"
#include "game/GameParams.h"
#include "game/Rules.h"

#include <cstdint>
#include <memory>

class GameServices;
class Spider;
class SpiderBonusWatcher;
class SpiderControl;

class SpiderRules : public Rules {
public:
    explicit SpiderRules(const GameParams& params);
    ~SpiderRules() override;

    // The spider of the current board; null before the first fill.
    Spider* getSpider() const { return m_spider.get(); }
    SpiderControl* getControl() const { return m_control.get(); }
    SpiderBonusWatcher* getBonusWatcher() const { return m_watcher.get(); }
    int32_t getStartingRows() const { return m_startingRows; }

    int32_t getRows() const override { return m_rows; }
    int32_t getColumns() const override { return m_columns; }
    int32_t getDangerSteps() const override { return m_dangerSteps; }
    int32_t getShotAllowance() const override { return m_shotAllowance; }
    String getTitle() const override { return String(); }
    void addAssets(GameAssets*) override {}
    void pause(GameServices*, Game*) override {}
    void resume(GameServices*, Game*) override {}
    void start(GameServices* services, Game* game) override;
    void levelWon(GameServices* services, Game* game) override;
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

private:
    void dropWatcher();
    void takeDown(GameHost* host);

    int32_t m_rows;
    int32_t m_columns;
    int32_t m_startingRows;
    int32_t m_skulls;
    int32_t m_dangerSteps;
    int32_t m_shotAllowance;
    std::unique_ptr<Spider> m_spider;
    RefPtr<SpiderControl> m_control;
    RefPtr<SpiderBonusWatcher> m_watcher;
    // Where the keys and the watcher were put; they come off there.
    GameServices* m_services = nullptr;
};
