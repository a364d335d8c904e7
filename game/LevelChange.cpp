/*
 * Builds the following level's Game from the old one: the score goes in through the constructor,
 * the statistics and the cheesy flag through setters afterwards.
 */
#include "game/LevelChange.h"

#include "game/Game.h"

std::unique_ptr<Game> nextLevelGame(const Game& previous, GameServices* services, GameHost* host,
                                    Rules* rules, uint32_t seed) {
    const int32_t score = previous.getScore();
    const bool cheesy = previous.isCheesy();
    const GameStatsRecord stats = previous.getStats();
    std::unique_ptr<Game> next(new Game(services, host, rules, seed, score));
    next->setStats(stats);
    if (cheesy) {
        next->setCheesy(true);
    }
    return next;
}
