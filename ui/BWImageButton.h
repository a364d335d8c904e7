#pragma once

// A button whose looks are free lists of picture and text layers, one list per
// state (normal, hover, pressed), drawn in the order added. The main menu's
// picture buttons are made of it. Layer images are held without a reference;
// the button's font draws text layers; its own label is never drawn.

#include <vector>

#include "core/Color.h"
#include "core/String.h"
#include "graphics/Rect.h"
#include "ui/BWButton.h"

class Image;

struct ImageButtonLayer {
    int flip = 0;
    float rotation = 0.0f; // radians about z; 0 means none
    Color colour;
    Image* image = nullptr; // null for a text layer
    String text;
    float width = 0.0f;
    float height = 0.0f;
    Rect source;
    Vector3 anchor;
    Vector3 position; // relative to the button's origin
    int state = 0;
};

class BWImageButton : public BWButton {
public:
    BWImageButton(Theme* theme, Font* font);
    ~BWImageButton() override = default;

    void draw(Application* app, Graphics* graphics) override;

    // A state other than 0, 1 or 2 adds nothing. The position comes before
    // the anchor in every call.
    void addImage(Image* image, int state, const Vector3& position, const Vector3& anchor, int flip,
                  const Color& colour, float rotation);
    void addImagePart(Image* image, int state, const Vector3& position, const Vector3& anchor,
                      float width, float height, float sx1, float sy1, float sx2, float sy2,
                      int flip, const Color& colour, float rotation);
    void addText(const String& text, int state, const Vector3& position, const Vector3& anchor,
                 int flip, const Color& colour, float rotation);

    const std::vector<ImageButtonLayer>& getLayers(int state) const { return m_layers[state]; }

private:
    void addLayer(const ImageButtonLayer& layer);

    std::vector<ImageButtonLayer> m_layers[3];
};
