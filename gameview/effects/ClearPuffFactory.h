#pragma once
// The puff where a piece is carried away: rings of six puffs growing outwards
// for 500 ms, each ring a little bluer than the one before.

#include "core/Color.h"
#include "core/RefPtr.h"
#include "gameview/effects/ParticleFactory.h"
#include "graphics/Image.h"

class ClearPuffFactory : public ParticleFactory {
public:
    ClearPuffFactory(Image* image, float size) : m_image(image), m_size(size) {}
    Particle* create() override;

private:
    RefPtr<Image> m_image;
    Color m_colour = kWhite;
    float m_size;
    float m_angle = 0.0f;
};
