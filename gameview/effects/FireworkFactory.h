#pragma once
// Sparks of one firework: each flies out to a random point within the radius
// and up in a curve, for 600 ms.

#include "core/Color.h"
#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "gameview/effects/ParticleFactory.h"
#include "graphics/Image.h"

class FireworkFactory : public ParticleFactory {
public:
    FireworkFactory(Image* image, const Color& colour, float radius, MersenneTwister* random)
        : m_image(image), m_colour(colour), m_radius(radius), m_random(random) {}
    Particle* create() override;

private:
    RefPtr<Image> m_image;
    Color m_colour;
    float m_radius;
    MersenneTwister* m_random;
};
