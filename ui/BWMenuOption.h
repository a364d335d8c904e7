#pragma once

// One entry of the main menu: a picture that changes to its hover picture
// under the pointer, with an optional marker shown 10 units outside it on both
// sides while hovered or pressed. The anchor is the middle of the size, so it
// draws centred on its position. The three pictures are held with references.

#include "core/RefPtr.h"
#include "graphics/Image.h"
#include "ui/BWControl.h"

class BWMenuOption : public BWControl {
public:
    // marker may be null.
    BWMenuOption(Image* image, Image* hoverImage, Image* marker);
    ~BWMenuOption() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

private:
    int m_state = 0;
    RefPtr<Image> m_image;
    RefPtr<Image> m_hoverImage;
    RefPtr<Image> m_marker;
};
