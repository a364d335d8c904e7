/*
 * Steps a slider for as long as the mouse button stays down on the arrow. mouseDown makes the
 * first step itself and then adds m_pressedHandler to the application, whose updates call
 * stepSlider until mouseUp or mouseLeave removes it. Handler and arrow point at each other, so the
 * arrow clears the handler's pointer before it goes.
 */
#include "ui/BWSliderArrow.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Pi.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/BWSlider.h"

namespace {

constexpr uint32_t kSkipPeriod = 500;

// Steps its arrow on every update but those on a multiple of 500 ms.
class ArrowPressedEvent : public UpdateHandler {
public:
    explicit ArrowPressedEvent(BWSliderArrow* arrow) : m_arrow(arrow) {}
    void update(Application* app, uint32_t milliseconds) override {
        // A time of 500 or 1000 steps nothing, 516 does; the redraw is requested either way.
        if (m_arrow != nullptr && milliseconds % kSkipPeriod != 0) {
            m_arrow->stepSlider();
        }
        app->requestRedraw();
    }
    void detach() { m_arrow = nullptr; }

private:
    BWSliderArrow* m_arrow;
};

} // namespace

BWSliderArrow::BWSliderArrow(Application* app, BWSlider* slider, int direction)
    : m_slider(slider), m_direction(direction), m_app(app) {
    Image* arrow = app->getTheme()->getImage(kImageScrollArrow);
    setSize(static_cast<float>(arrow->getWidth()), static_cast<float>(arrow->getHeight()));
    m_pressedHandler = RefPtr<ArrowPressedEvent>::adopt(new ArrowPressedEvent(this));
}

BWSliderArrow::~BWSliderArrow() {
    // The handler is reference counted and can outlive the arrow; with its pointer cleared, a late
    // update steps nothing.
    static_cast<ArrowPressedEvent*>(m_pressedHandler.get())->detach();
    m_app->removeUpdateHandler(m_pressedHandler.get());
}

void BWSliderArrow::stepSlider() {
    if (m_slider != nullptr) {
        m_slider->step(static_cast<float>(m_direction));
    }
}

void BWSliderArrow::mouseDown(Application* app, int mask) {
    // Keeps the arrow alive to the end of the method, even if something the step sets off drops
    // the last other reference.
    const RefPtr<BWControl> self(this);
    stepSlider();
    BWControl::mouseDown(app, mask);
    // A second button held on the arrow must not double the stepping.
    if (!m_pressedHandler->isAttached()) {
        app->addUpdateHandler(m_pressedHandler.get());
    }
    app->requestRedraw();
}

void BWSliderArrow::mouseUp(Application* app, int mask) {
    BWControl::mouseUp(app, mask);
    app->removeUpdateHandler(m_pressedHandler.get());
    app->requestRedraw();
}

void BWSliderArrow::mouseLeave(Application* app) {
    app->removeUpdateHandler(m_pressedHandler.get());
    app->requestRedraw();
}

void BWSliderArrow::draw(Application* app, Graphics* graphics) {
    Image* arrow = app->getTheme()->getImage(kImageScrollArrow);
    graphics->pushMatrix();
    // The quarter turn swings the picture away from the control's origin and the offset by its
    // width brings it back; flip 2 turns it round for the lowering arrow.
    graphics->rotate(0.5f * PI);
    graphics->drawImage(arrow, Vector3(0, static_cast<float>(arrow->getWidth()), 0),
                        m_direction > 0 ? 0 : 2, kWhite);
    graphics->popMatrix();
}
