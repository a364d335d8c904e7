/*
 * Turns each rise of the game's score into spider points, remembering the last score credited so
 * that a repeated collect adds nothing twice.
 */
#include "game/SpiderBonusWatcher.h"

#include "game/Game.h"
#include "game/Spider.h"

SpiderBonusWatcher::SpiderBonusWatcher(Spider* spider, Game* game)
    : m_spider(spider), m_game(game), m_lastScore(game->getScore()) {}

void SpiderBonusWatcher::collect() {
    const int32_t gain = m_game->getScore() - m_lastScore;
    if (gain > 0) {
        m_spider->addPoints(gain);
        m_lastScore = m_game->getScore();
    }
}

void SpiderBonusWatcher::update(Application*, uint32_t) {
    collect();
}
