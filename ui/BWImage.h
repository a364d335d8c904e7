#pragma once

// A picture stretched over the control's rectangle; the size starts as the
// picture's own. The image is held with a reference.

#include "core/RefPtr.h"
#include "graphics/Image.h"
#include "ui/BWControl.h"

class BWImage : public BWControl {
public:
    explicit BWImage(Image* image);
    ~BWImage() override = default;

    void draw(Application* app, Graphics* graphics) override;

private:
    RefPtr<Image> m_image;
};
