/*
 * Draws one image stretched to the control's current size; the constructor reads the image's
 * dimensions, so the image must not be null.
 */
#include "ui/BWImage.h"

#include "core/Color.h"
#include "graphics/Graphics.h"

BWImage::BWImage(Image* image) : m_image(image) {
    setSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
}

void BWImage::draw(Application*, Graphics* graphics) {
    graphics->drawImageScaled(m_image.get(), Vector3(0, 0, 0), getSize(), 0, kWhite);
}
