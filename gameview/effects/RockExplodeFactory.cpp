/*
 * Throws rocks to random points up to 200 units away, all sharing one sprite that is made only if
 * the theme has the image.
 */
#include "gameview/effects/RockExplodeFactory.h"

#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/BCurvePath.h"
#include "game/GameMath.h"
#include "gameview/effects/SpriteParticle.h"

#include <cmath>

RockExplodeFactory::RockExplodeFactory(Theme* theme, MersenneTwister* random) : m_random(random) {
    if (Image* image = themeImage(theme, kImageRocks)) {
        m_sprite = RefPtr<Sprite>::adopt(new Sprite(image, 3, 1, 3));
    }
}

Particle* RockExplodeFactory::create() {
    // Both numbers are drawn before the sprite is tested, so a missing image does not change how
    // far create advances the shared generator.
    const float a = 2.0f * PI * m_random->nextFloat();
    const float r = m_random->nextFloat() * 200.0f;
    if (!m_sprite) {
        return nullptr;
    }
    const Vector3 end(std::cos(a) * r, std::sin(a) * r, 0.0f);
    const Vector3 control(end.x / 2.0f, end.y - r, 0.0f);
    const RefPtr<BCurvePath> path = RefPtr<BCurvePath>::adopt(new BCurvePath(control, end));
    return new SpriteParticle(path.get(), 800, m_sprite.get());
}
