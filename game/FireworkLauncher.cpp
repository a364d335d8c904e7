/*
 * Turns elapsed time into a number of fireworks due and launches the difference to those already
 * launched. Place, colour and bang come from the cosmetic generator, so the gameplay sequence is
 * untouched.
 */
#include "game/FireworkLauncher.h"

#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameEffects.h"
#include "game/GameServices.h"

#include <algorithm>

namespace {} // namespace

void FireworkLauncher::update(Application*, uint32_t ms) {
    GameServices* const services = m_game->getServices();
    if (m_game->findSound(kSoundFirework) == nullptr ||
        m_game->findSound(kSoundFireworkOther) == nullptr) {
        services->removeUpdateHandler(this);
        return;
    }
    // Holds a reference so that the launcher outlives its own removal from the update list.
    const RefPtr<FireworkLauncher> self(this);
    // With 5 fireworks over 3000 ms, 1500 ms gives 2.5, cut to 2. The cap holds late frames at 5,
    // and the loop catches up on skipped ones.
    const int32_t reached = std::min(
        m_count, static_cast<int32_t>(static_cast<float>(m_count) * static_cast<float>(ms) /
                                      static_cast<float>(m_duration)));
    MersenneTwister* random = m_game->getCosmeticRandom();
    Board* board = m_game->getBoard();
    for (int32_t i = m_launched; i < reached; ++i) {
        const float width = static_cast<float>(board->getPixelWidth());
        const float x = width * random->nextFloat();
        const float y = static_cast<float>(board->getPixelHeight()) * random->nextFloat() -
                        static_cast<float>(board->getCeilingShift()) * 64.0f;
        const float r = 0.5f + 0.5f * random->nextFloat();
        const float g = 0.5f + 0.5f * random->nextFloat();
        const float b = 0.5f + 0.5f * random->nextFloat();
        if (GameEffects* effects = m_game->getEffects()) {
            effects->burst(GameEffects::Burst::kFirework, Vector3(x, y, 0.0f),
                           Color(r, g, b, 1.0f));
        }
        const int bang = 0.5f > random->nextFloat() ? kSoundFirework : kSoundFireworkOther;
        // The pan runs from -1 at the left edge to 1 at the right; a quarter across gives -0.5.
        m_game->playSound(bang, kNoAlternateSound, Vector3(x / width * 2.0f - 1.0f, 0.0f, 0.0f));
        ++m_launched;
    }
    if (ms > m_duration) {
        services->removeUpdateHandler(this);
    }
}
