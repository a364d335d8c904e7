/*
 * Runs a level whose danger also grows with time. The constructor picks the values of the
 * difficulty, start makes a timer from them, and pause and resume take it off the services' update
 * list and put it back. A win, a loss, the end of the game and an abandoned game all go through
 * stopTimer, after which a resume no longer attaches it. When the danger bar is full, a random row
 * is pushed in at the top.
 */
#include "game/ArmageddonRules.h"

#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Difficulty.h"
#include "game/Game.h"
#include "game/GameHost.h"
#include "game/GameRecords.h"
#include "game/GameServices.h"
#include "game/SingleGameRules.h"

namespace {

// Looked up by difficulty number, so the rows must stay in the order Child to Evil. Custom has no
// row and has to be handled before the lookup.
const ArmageddonRules::Difficulty kTable[] = {
    // danger, rate, columns, rows, starting rows, skulls, skull chance, divisor
    {16, 0.1f, 8, 10, 4, 0, 0.0f, 125},   // Child
    {12, 0.1f, 13, 10, 5, 0, 0.0f, 125},  // Easy
    {13, 0.2f, 15, 14, 8, 0, 0.0f, 350},  // Medium
    {12, 0.3f, 14, 14, 8, 6, 0.05f, 400}, // Hard
    {10, 0.3f, 12, 14, 9, 9, 0.1f, 450},  // Evil
};

// A custom game takes these three values from here and the rest from its params.
constexpr float kCustomRate = 0.2f;
constexpr float kCustomSkullChance = 0.05f;
constexpr int32_t kCustomDivisor = 400;

} // namespace

ArmageddonRules::Difficulty ArmageddonRules::difficultyValues(const GameParams& params) {
    if (params.difficulty == Difficulties::kCustom) {
        // A board cannot start with more rows than it has: 12 starting rows on a board of 10
        // become 10.
        const int32_t starting = params.customStartingRows < params.customRows
                                     ? params.customStartingRows
                                     : params.customRows;
        return Difficulty{params.customDangerSteps, kCustomRate,   params.customColumns,
                          params.customRows,        starting,      params.customSkulls,
                          kCustomSkullChance,       kCustomDivisor};
    }
    // Custom has already returned, so this catches numbers outside the table: -1 or 6 would
    // otherwise read past its ends.
    if (params.difficulty < 0 || params.difficulty >= Difficulties::kCustom) {
        return kTable[Difficulties::kMedium];
    }
    return kTable[params.difficulty];
}

ArmageddonRules::ArmageddonRules(const GameParams& params)
    : m_values(difficultyValues(params)), m_title(SingleGameRules::numberTitle(params.seed)) {}

ArmageddonRules::~ArmageddonRules() {
    stopTimer();
}

// The flag keeps the timer on the list at most once, so two resumes in a row add it once. Before
// the first start there is no timer and nothing happens.
void ArmageddonRules::attachTimer() {
    if (!m_attached && m_timer.get() != nullptr && m_services != nullptr) {
        m_services->addUpdateHandler(m_timer.get());
        m_attached = true;
    }
}

// m_attached is set only once the timer and services are known to exist, so neither needs a test
// here.
void ArmageddonRules::detachTimer() {
    if (m_attached) {
        m_services->removeUpdateHandler(m_timer.get());
        m_attached = false;
    }
}

void ArmageddonRules::stopTimer() {
    detachTimer();
    // Without this a resume after the level's end would put the timer back on the list.
    m_running = false;
}

void ArmageddonRules::start(GameServices* services, Game* game) {
    // The old timer must leave the list before m_timer and m_services are replaced, because
    // detaching uses both.
    detachTimer();
    m_timer = RefPtr<DangerTimer>::adopt(new DangerTimer(game, m_values.rate, m_values.divisor));
    m_services = services;
    m_running = true;
    if (m_paused == 0) {
        attachTimer();
    }
}

void ArmageddonRules::pause(GameServices*, Game*) {
    m_paused = 1;
    if (m_running) {
        detachTimer();
    }
}

void ArmageddonRules::resume(GameServices*, Game*) {
    m_paused = 0;
    if (m_running) {
        attachTimer();
    }
}

void ArmageddonRules::levelWon(GameServices*, Game*) {
    stopTimer();
}

void ArmageddonRules::gameLost(GameServices*, Game*) {
    stopTimer();
}

void ArmageddonRules::levelDone(GameServices*, Game*, GameHost* host) {
    host->nextLevel();
}

void ArmageddonRules::gameOver(GameServices*, Game* game, GameHost* host, HighScoreList* list,
                               bool won) {
    // The screen deletes the game next: the timer must not read it after.
    stopTimer();
    recordEndedGame(game, host, list, won, nullptr);
}

void ArmageddonRules::gameAbandoned(GameServices*, Game* game, GameHost* host,
                                    HighScoreList* list) {
    stopTimer();
    // An abandoned game is recorded as not won.
    recordEndedGame(game, host, list, false, nullptr);
}

void ArmageddonRules::onDangerFull(GameServices*, Game* game, Board* board, MersenneTwister* rng) {
    // The cannon must not fire into a board that is moving under it.
    const bool ready = game->isCannonReady();
    if (ready) {
        game->setCannonReady(false);
    }
    board->beginUpdate();
    board->insertTopRow();
    for (int32_t column = 0; column < board->getColumns(); ++column) {
        // With a chance of 0.05 a draw of 0.03 gives a skull and 0.4 a colour. The comparison is
        // strict, so at a chance of 0 even a draw of 0 gives no skull.
        const float draw = rng->nextFloat();
        const uint8_t kind = m_values.skullChance > draw
                                 ? BloopDesc::kSkull
                                 : static_cast<uint8_t>(rng->nextInt(BloopDesc::kColourCount) + 1);
        board->addPiece(0, column, BloopDesc(kind, 0));
    }
    board->endUpdate();
    // Restores the flag as it was found, so a cannon that was not ready before the new row does
    // not become ready through it.
    game->setCannonReady(ready);
}

void ArmageddonRules::fillBoard(Game*, Board* board, MersenneTwister* rng) {
    board->randomFill(rng, m_values.startingRows, m_values.skulls);
}
