/*
 * Each create() call makes one smoke particle at a random angle, and all of them share the sprite
 * the constructor made.
 */
#include "gameview/effects/RockSmokeFactory.h"

#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/BCurvePath.h"
#include "game/GameMath.h"
#include "gameview/effects/SpriteParticle.h"

#include <cmath>

RockSmokeFactory::RockSmokeFactory(Theme* theme, MersenneTwister* random) : m_random(random) {
    if (Image* image = themeImage(theme, kImageSmoke)) {
        m_sprite = RefPtr<Sprite>::adopt(new Sprite(image, 2, 1, 2));
    }
}

Particle* RockSmokeFactory::create() {
    // Drawn before the sprite check, so the generator advances by one step per call even when no
    // particle results.
    const float a = 2.0f * PI * m_random->nextFloat();
    if (!m_sprite) {
        return nullptr;
    }
    const Vector3 p(std::cos(a) * 70.0f, std::sin(a) * 70.0f, 0.0f);
    const RefPtr<BCurvePath> path = RefPtr<BCurvePath>::adopt(new BCurvePath(p, p));
    return new SpriteParticle(path.get(), 1200, m_sprite.get());
}
