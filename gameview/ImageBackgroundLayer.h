#pragma once
// A loaded picture filling the field with its aspect kept, tinted; the tint's
// alpha is how backgrounds cross-fade. Holds a reference to its picture,
// which may be null (then nothing is drawn).

#include "core/Color.h"
#include "core/RefPtr.h"
#include "gameview/BoardViewLayer.h"
#include "graphics/Image.h"

class ImageBackgroundLayer : public BoardViewLayer {
public:
    ImageBackgroundLayer(Image* image, const Color& tint) : m_image(image), m_tint(tint) {}
    void setImage(Image* image) { m_image = image; }
    Image* getImage() const { return m_image.get(); }
    void setColour(const Color& tint) { m_tint = tint; }
    const Color& getColour() const { return m_tint; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    RefPtr<Image> m_image;
    Color m_tint;
};
