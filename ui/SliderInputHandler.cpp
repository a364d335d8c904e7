/*
 * Turns each relative motion into an absolute target, the slider's own pointer plus the motion,
 * until any release unregisters the handler.
 */
#include "ui/SliderInputHandler.h"

#include "app/Application.h"
#include "ui/BWSlider.h"

SliderInputHandler::SliderInputHandler(BWSlider* slider) : m_slider(slider) {}

SliderInputHandler::~SliderInputHandler() = default;

bool SliderInputHandler::mouseMove(Application* app, int, int, int dx, int dy) {
    const Vector3& p = m_slider->getPointer();
    // The cast cuts toward zero: 10.6 moved by 2 gives 12.
    m_slider->dragTo(app, static_cast<int>(p.x + static_cast<float>(dx)),
                     static_cast<int>(p.y + static_cast<float>(dy)));
    return false;
}

bool SliderInputHandler::mouseUp(Application* app, int, int) {
    app->removeInputHandler(this);
    return false;
}
