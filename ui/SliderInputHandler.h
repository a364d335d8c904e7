#pragma once

// Drags a slider's knob by the pointer's relative motion from a press on the
// slider to the next button release anywhere; then it removes itself. It
// consumes nothing, and holds the slider so that the drag may outlive its panel.

#include "app/InputHandler.h"
#include "core/RefPtr.h"

class BWSlider;

class SliderInputHandler : public InputHandler {
public:
    explicit SliderInputHandler(BWSlider* slider);
    ~SliderInputHandler() override;

    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    bool mouseUp(Application* app, int mask, int modifiers) override;

private:
    RefPtr<BWSlider> m_slider;
};
