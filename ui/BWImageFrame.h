#pragma once

// A control that draws a nine-slice frame twice around a fixed rectangle of
// its panel: one frame inside the rectangle and one around it. Its own
// position and size stay zero, so the panel draws it at the panel's origin
// and never hits it. The frame's images belong to the theme.

#include "graphics/Rect.h"
#include "ui/BWControl.h"
#include "ui/NineSliceFrame.h"

class BWImageFrame : public BWControl {
public:
    BWImageFrame(const NineSliceFrame& frame, const Rect& rect) : m_frame(frame), m_rect(rect) {}
    ~BWImageFrame() override = default;

    void draw(Application* app, Graphics* graphics) override;

private:
    NineSliceFrame m_frame;
    Rect m_rect;
};
