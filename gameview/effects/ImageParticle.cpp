/*
 * Draws a particle's tinted image with alpha 1 - progress, ignoring the tint's own alpha.
 */
#include "gameview/effects/ImageParticle.h"

#include "graphics/Graphics.h"

void ImageParticle::draw(Application*, Graphics* graphics) {
    graphics->drawImage(m_image.get(), m_image->getCenter(), 0,
                        Color(m_colour.r, m_colour.g, m_colour.b, 1.0f - m_progress));
}
