/*
 * Computes which part of a picture covers a field without distortion, and draws that part over the
 * whole field.
 */
#include "gameview/AspectFill.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

Rect aspectFillSource(float width, float height, float fieldWidth, float fieldHeight) {
    const float a = width / height;
    // A field wider in proportion than the picture loses top and bottom, otherwise the sides go.
    if (fieldWidth / fieldHeight > a) {
        const float scaledHeight = fieldWidth / a;
        const float cut = (scaledHeight - fieldHeight) / scaledHeight * 0.5f;
        return Rect(0.0f, cut, 1.0f, 1.0f - cut);
    }
    const float scaledWidth = a * fieldHeight;
    // The cut is a fraction of the picture: 800 x 600 on a 400 x 400 field scales to a width of
    // 533.3, so 0.125 goes on each side.
    const float cut = (scaledWidth - fieldWidth) / scaledWidth * 0.5f;
    return Rect(cut, 0.0f, 1.0f - cut, 1.0f);
}

void drawAspectFill(Graphics* graphics, Image* image, float fieldWidth, float fieldHeight,
                    const Color& colour) {
    const Rect source =
        aspectFillSource(static_cast<float>(image->getWidth()),
                         static_cast<float>(image->getHeight()), fieldWidth, fieldHeight);
    graphics->drawImagePartScaled(image, Vector3(0.0f, 0.0f, 0.0f),
                                  Vector3(fieldWidth, fieldHeight, 0.0f), source, 0, colour);
}
