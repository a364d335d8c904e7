/*
 * Records picture and text layers per button state and replays the current state's list when
 * drawn. addImage is the whole-picture case of addImagePart; that method and addText each fill in
 * a layer record and hand it to addLayer, which stores it. Drawing tells the two kinds apart only
 * by whether the image pointer is null.
 */
#include "ui/BWImageButton.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

BWImageButton::BWImageButton(Theme* theme, Font* font) : BWButton(theme, font) {}

void BWImageButton::addLayer(const ImageButtonLayer& layer) {
    // The state indexes an array of three lists, so a value outside 0 to 2 is dropped here without
    // any report to the caller.
    if (layer.state < 0 || layer.state > 2) {
        return;
    }
    m_layers[layer.state].push_back(layer);
}

void BWImageButton::addImage(Image* image, int state, const Vector3& position,
                             const Vector3& anchor, int flip, const Color& colour, float rotation) {
    // The source rectangle is in fractions of the picture: 0, 0, 1, 1 is all of it, and 0, 0, 0.5,
    // 1 would be its left half. The image is dereferenced for its size, so it must not be null.
    addImagePart(image, state, position, anchor, static_cast<float>(image->getWidth()),
                 static_cast<float>(image->getHeight()), 0, 0, 1, 1, flip, colour, rotation);
}

void BWImageButton::addImagePart(Image* image, int state, const Vector3& position,
                                 const Vector3& anchor, float width, float height, float sx1,
                                 float sy1, float sx2, float sy2, int flip, const Color& colour,
                                 float rotation) {
    ImageButtonLayer layer;
    layer.flip = flip;
    layer.rotation = rotation;
    layer.colour = colour;
    layer.image = image;
    layer.width = width;
    layer.height = height;
    layer.source = Rect(sx1, sy1, sx2, sy2);
    layer.anchor = anchor;
    layer.position = position;
    layer.state = state;
    addLayer(layer);
}

void BWImageButton::addText(const String& text, int state, const Vector3& position,
                            const Vector3& anchor, int flip, const Color& colour, float rotation) {
    // The image pointer keeps its null default, which marks this as a text layer.
    ImageButtonLayer layer;
    layer.flip = flip;
    layer.rotation = rotation;
    layer.colour = colour;
    layer.text = text;
    layer.source = Rect(0, 0, 0, 0);
    layer.anchor = anchor;
    layer.position = position;
    layer.state = state;
    addLayer(layer);
}

void BWImageButton::draw(Application*, Graphics* graphics) {
    const int state = getState();
    if (state < 0 || state > 2) {
        return;
    }
    for (const ImageButtonLayer& layer : m_layers[state]) {
        // Each layer gets its own matrix, so its position counts from the button's origin and its
        // rotation does not carry over to the next layer.
        graphics->pushMatrix();
        graphics->translate(layer.position);
        if (layer.rotation != 0.0f) {
            graphics->rotate(layer.rotation);
        }
        if (layer.image != nullptr) {
            graphics->drawImagePartScaled(layer.image, layer.anchor,
                                          Vector3(layer.width, layer.height, 0), layer.source,
                                          layer.flip, layer.colour);
        } else {
            graphics->drawText(layer.text, getFont(), layer.colour, layer.anchor);
        }
        graphics->popMatrix();
    }
}
