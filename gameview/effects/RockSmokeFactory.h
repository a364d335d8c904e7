#pragma once
// The smoke of the Stone's explosion: puffs drifting 70 units out, 1200 ms,
// from kImageSmoke (two frames side by side).

#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "gameview/effects/ParticleFactory.h"
#include "graphics/Sprite.h"

class Theme;

class RockSmokeFactory : public ParticleFactory {
public:
    RockSmokeFactory(Theme* theme, MersenneTwister* random);
    // Null without the theme image.
    Particle* create() override;

private:
    RefPtr<Sprite> m_sprite;
    MersenneTwister* m_random;
};
