#pragma once
// Credits the spider player with every point the game scores while a won
// level's bonus tally counts, as an update handler from the win to the end
// of the tally. The spider and the game are not owned; the Spider rules take
// the watcher off before either goes.

#include "app/UpdateHandler.h"

#include <cstdint>

class Game;
class Spider;

class SpiderBonusWatcher : public UpdateHandler {
public:
    // Counts from the game's score now.
    SpiderBonusWatcher(Spider* spider, Game* game);

    // Hands the spider what the game gained since the last look.
    void collect();
    void update(Application* app, uint32_t milliseconds) override;

private:
    Spider* m_spider;
    Game* m_game;
    int32_t m_lastScore;
};
