/*
 * Ties a spider, its keys and its bonus watcher to the events of one game. fillBoard makes the
 * spider, start puts its keys on the input list, and levelWon adds a watcher that is settled and
 * removed when the level is done or the game is taken down. The services are remembered at start
 * and at the win, so later events and the destructor can take the handlers off again.
 */
#include "game/SpiderRules.h"

#include "game/Board.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "game/GameServices.h"
#include "game/SingleGameRules.h"
#include "game/Spider.h"
#include "game/SpiderBonusWatcher.h"
#include "game/SpiderControl.h"

#include <algorithm>
#include <memory>

SpiderRules::SpiderRules(const GameParams& params) {
    const SingleGameRules::Difficulty values = SingleGameRules::difficultyValues(params);
    m_rows = values.rows;
    m_columns = values.columns;
    // The spider starts on the row below the filled ones. It needs a
    // visible row under it as well: a shot that meets it from below sticks
    // there, and in the hidden overflow row that shot would lose the game.
    m_startingRows = std::min(values.startingRows, m_rows - 2);
    m_skulls = values.skulls;
    m_dangerSteps = values.dangerSteps;
    m_shotAllowance = values.shotAllowance;
}

SpiderRules::~SpiderRules() {
    // The game may be gone already: nothing of it is read here.
    if (m_services != nullptr) {
        // dropWatcher would not do here, because its collect reads the score from the game.
        if (m_watcher.get() != nullptr) {
            m_services->removeUpdateHandler(m_watcher.get());
        }
        m_watcher = RefPtr<SpiderBonusWatcher>();
        if (m_control.get() != nullptr) {
            m_services->removeInputHandler(m_control.get());
        }
    }
    m_control = RefPtr<SpiderControl>();
    // The spider goes last, since the control and the watcher hold bare pointers to it.
    m_spider.reset();
}

void SpiderRules::start(GameServices* services, Game* game) {
    if (m_spider == nullptr) {
        return;
    }
    m_services = services;
    // A repeated start replaces the control, so that one press is not handled twice.
    if (m_control.get() != nullptr) {
        services->removeInputHandler(m_control.get());
    }
    m_control = RefPtr<SpiderControl>::adopt(new SpiderControl(m_spider.get()));
    services->addInputHandler(m_control.get());
    if (GameHost* host = game->getHost()) {
        host->showSpiderScore(m_spider.get());
    }
}

void SpiderRules::levelWon(GameServices* services, Game* game) {
    if (m_spider == nullptr) {
        return;
    }
    m_services = services;
    // Two watchers at once would credit the same points twice, so an earlier one is settled first.
    dropWatcher();
    m_watcher = RefPtr<SpiderBonusWatcher>::adopt(new SpiderBonusWatcher(m_spider.get(), game));
    services->addUpdateHandler(m_watcher.get());
}

void SpiderRules::dropWatcher() {
    if (m_watcher.get() == nullptr) {
        return;
    }
    // The tally may have added its last points in the pass that ended it,
    // before the watcher's own update of that pass.
    m_watcher->collect();
    m_services->removeUpdateHandler(m_watcher.get());
    m_watcher = RefPtr<SpiderBonusWatcher>();
}

void SpiderRules::levelDone(GameServices*, Game*, GameHost* host) {
    if (m_services != nullptr) {
        dropWatcher();
    }
    host->nextLevel();
}

void SpiderRules::takeDown(GameHost* host) {
    if (m_services != nullptr) {
        dropWatcher();
        if (m_control.get() != nullptr) {
            m_services->removeInputHandler(m_control.get());
        }
    }
    m_control = RefPtr<SpiderControl>();
    host->showSpiderScore(nullptr);
    host->afterHighScore();
}

void SpiderRules::gameOver(GameServices*, Game*, GameHost* host, HighScoreList*, bool) {
    takeDown(host);
}

void SpiderRules::gameAbandoned(GameServices*, Game*, GameHost* host, HighScoreList*) {
    takeDown(host);
}

void SpiderRules::onDangerFull(GameServices*, Game* game, Board* board, MersenneTwister*) {
    if (m_spider != nullptr) {
        const CellCoord at = m_spider->getPosition();
        if (at.row > 0) {
            const int32_t up = at.row - 1;
            if (!board->isOccupied(up, at.col)) {
                m_spider->climb(CellCoord(up, at.col));
            } else {
                // A cell touches two cells in the row above. From column 3 the second one is
                // column 2 if that row is shifted, otherwise column 4. From column 0 under a
                // shifted row it would be -1, so the spider stays where it is.
                const int32_t other = board->isRowShifted(up) ? at.col - 1 : at.col + 1;
                if (other >= 0 && other < board->getColumns() && !board->isOccupied(up, other)) {
                    m_spider->climb(CellCoord(up, other));
                }
            }
        }
    }
    // The ceiling comes down whether or not the spider found a free cell to climb to.
    SingleGameRules::pressCeiling(game, board);
}

void SpiderRules::fillBoard(Game* game, Board* board, MersenneTwister* rng) {
    board->randomFill(rng, m_startingRows, m_skulls);
    board->addPiece(m_startingRows, 0, BloopDesc(BloopDesc::kSpider, 0));
    // Reset first, so the old spider takes its animations off the update list before the new one
    // is built.
    m_spider.reset();
    m_spider = std::make_unique<Spider>(game, CellCoord(m_startingRows, 0));
}
