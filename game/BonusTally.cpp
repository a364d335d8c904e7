/*
 * Counts the win bonuses into the score in timed steps, then hands over to the host. Each step is
 * guarded by its own value, which stays -1 until the step has run, so update and award can share
 * the steps. Releases only set flags, and the next update acts on them. Both ways out, the end of
 * the count and award, go through detach, which needs a live game.
 */
#include "game/BonusTally.h"

#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameEffects.h"
#include "game/GameHost.h"
#include "game/GameServices.h"

namespace {

constexpr uint32_t kClearMs = 1501;
constexpr uint32_t kShotsMs = 3001;
constexpr uint32_t kBonusMs = 4501;
constexpr uint32_t kEndMs = 8001;

} // namespace

BonusTally::BonusTally(GameHost* host, Game* game) : m_host(host), m_game(game) {}

void BonusTally::update(Application*, uint32_t milliseconds) {
    GameServices* const services = m_game->getServices();
    m_lastMs = milliseconds;
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    // The steps are separate tests, so one late update can run several: a first update at 4600 ms
    // runs all three, in order.
    if (m_clearBonus < 0 && (m_skipSteps != 0 || milliseconds >= kClearMs)) {
        m_clearBonus = kClearBonus;
        m_game->addScore(kClearBonus);
        services->requestRedraw();
        m_game->playSound(kSoundFanfareClear, kSoundFanfareClearAlt, origin);
    }
    if (m_shots < 0 && (m_skipSteps != 0 || milliseconds >= kShotsMs)) {
        m_shots = m_game->getShotCount();
        services->requestRedraw();
    }
    if (m_shotBonus < 0 && (m_skipSteps != 0 || milliseconds >= kBonusMs)) {
        m_shotBonus = m_game->getShotBonus();
        m_game->addScore(m_shotBonus);
        services->requestRedraw();
        m_game->playSound(kSoundFanfareBonus, kSoundFanfareBonusAlt, origin);
    }
    // Stands after the steps so that both bonuses are in the score before levelDone. m_finish is
    // set only once m_skipSteps is, and kEndMs lies beyond the last step.
    if (m_finish != 0 || milliseconds >= kEndMs) {
        // The host may leave the screen and delete the game inside its call.
        const RefPtr<BonusTally> keep(this);
        // Has to come before levelDone, because it works through m_game.
        detach();
        services->requestRedraw();
        m_host->levelDone();
    }
}

// A quit at 2 s finds the clear bonus already added, so only the shot bonus still goes in.
void BonusTally::award() {
    if (m_clearBonus < 0) {
        m_clearBonus = kClearBonus;
        m_game->addScore(kClearBonus);
    }
    if (m_shots < 0) {
        m_shots = m_game->getShotCount();
    }
    if (m_shotBonus < 0) {
        m_shotBonus = m_game->getShotBonus();
        m_game->addScore(m_shotBonus);
    }
    detach();
}

// Two releases between updates set both flags, and that one update then shows the values and ends
// the tally.
void BonusTally::buttonReleased() {
    if (m_skipSteps == 0) {
        m_skipSteps = 1;
    } else {
        m_finish = 1;
    }
    m_game->getServices()->requestRedraw();
}

void BonusTally::detach() {
    if (GameEffects* effects = m_game->getEffects()) {
        effects->hideTally(this);
    }
    m_game->getServices()->removeUpdateHandler(this);
    m_game->getServices()->removeInputHandler(this);
}

// Presses are taken but do nothing; only releases advance the count, so a held key that repeats
// skips nothing.
bool BonusTally::keyDown(Application*, int, char, int) {
    return true;
}

bool BonusTally::keyUp(Application*, int, char, int) {
    buttonReleased();
    return true;
}

bool BonusTally::mouseDown(Application*, int, int) {
    return true;
}

bool BonusTally::mouseUp(Application*, int, int) {
    buttonReleased();
    return true;
}

bool BonusTally::mouseMove(Application*, int, int, int, int) {
    return true;
}
