#pragma once

// A picture at its own size with its top-left at the control's origin,
// whatever the control's size (setImage sizes the control to it). The image
// is not owned: the theme keeps it, and the creator sees that it outlives the
// window or is replaced first.

#include "core/Vector3.h"
#include "ui/BWControl.h"

class Image;

class BWWindow : public BWControl {
public:
    explicit BWWindow(const Vector3& position);
    BWWindow(const Vector3& position, float width, float height);
    ~BWWindow() override = default;

    void draw(Application* app, Graphics* graphics) override;
    void setImage(Image* image);

private:
    Image* m_image = nullptr;
};
