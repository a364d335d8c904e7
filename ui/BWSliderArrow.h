#pragma once

// A step arrow of a slider: a press steps once at once and then once per
// frame while held, through its one pressed handler. The slider is a
// back-pointer that the slider clears when it goes.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "ui/BWControl.h"

class BWSlider;

class BWSliderArrow : public BWControl {
public:
    // direction +1 raises the value, -1 lowers it.
    BWSliderArrow(Application* app, BWSlider* slider, int direction);
    ~BWSliderArrow() override;

    void mouseLeave(Application* app) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    void stepSlider();
    void detachSlider() { m_slider = nullptr; }

private:
    BWSlider* m_slider;
    RefPtr<UpdateHandler> m_pressedHandler;
    int m_direction;
    Application* m_app;
};
