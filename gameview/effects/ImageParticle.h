#pragma once
// A particle showing one image centred on itself, tinted, fading out over
// its life. Holds a reference to the image.

#include "core/Color.h"
#include "gameview/effects/Particle.h"
#include "graphics/Image.h"

class ImageParticle : public Particle {
public:
    ImageParticle(Path* path, uint32_t lifetime, Image* image, const Color& colour)
        : Particle(path, lifetime), m_image(image), m_colour(colour) {}
    void draw(Application* app, Graphics* graphics) override;
    const Color& getColour() const { return m_colour; }

private:
    RefPtr<Image> m_image;
    Color m_colour;
};
