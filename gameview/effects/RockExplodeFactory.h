#pragma once
// The fragments of the Stone: rocks thrown up to 200 units out and up in a
// curve, 800 ms, from kImageRocks (three frames side by side).

#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "gameview/effects/ParticleFactory.h"
#include "graphics/Sprite.h"

class Theme;

class RockExplodeFactory : public ParticleFactory {
public:
    RockExplodeFactory(Theme* theme, MersenneTwister* random);
    // Null without the theme image.
    Particle* create() override;

private:
    RefPtr<Sprite> m_sprite;
    MersenneTwister* m_random;
};
