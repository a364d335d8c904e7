#include "ui/BWSlider.h"

#include <algorithm>

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Pi.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/BWSliderArrow.h"
#include "ui/SliderInputHandler.h"

namespace {

// The right arrow overlaps the track's end by this much.
constexpr float kRightOverlap = 3.0f;

float clamp01(float f) {
    return std::min(1.0f, std::max(0.0f, f));
}

} // namespace

BWSlider::BWSlider(Application* app, const Vector3& position, float width, float height)
    : m_knob(RefPtr<SliderKnob>::adopt(new SliderKnob())), m_app(app) {
    setPosition(position);
    setSize(width, height);
    m_rightArrow = RefPtr<BWSliderArrow>::adopt(new BWSliderArrow(app, this, 1));
    m_leftArrow = RefPtr<BWSliderArrow>::adopt(new BWSliderArrow(app, this, -1));
    const int w69 = app->getTheme()->getImage(kImageScrollArrow)->getWidth();
    m_leftArrow->setPosition(Vector3(position.x - static_cast<float>(w69), position.y, position.z));
    m_rightArrow->setPosition(
        Vector3(position.x + static_cast<float>(w69 / 2) + width - kRightOverlap, position.y, 0));
}

BWSlider::~BWSlider() {
    m_rightArrow->detachSlider();
    m_leftArrow->detachSlider();
}

float BWSlider::getTrackLength() const {
    const int w71 = m_app->getTheme()->getImage(kImageScrollBall)->getWidth();
    return m_rightArrow->getPosition().x - static_cast<float>(static_cast<int>(getPosition().x)) -
           static_cast<float>(w71);
}

void BWSlider::setValue(float value) {
    const float t = getTrackLength();
    if (t <= 0.0f) {
        m_value = 0.0f;
        m_knob->position.x = 0.0f;
        return;
    }
    m_value = clamp01(value);
    m_knob->position.x = t * m_value;
}

void BWSlider::mouseLeave(Application* app) {
    BWControl::mouseLeave(app);
}

void BWSlider::mouseUp(Application* app, int mask) {
    BWControl::mouseUp(app, mask);
}

void BWSlider::mouseDown(Application* app, int mask) {
    const RefPtr<BWControl> self(this);
    BWControl::mouseDown(app, mask);
    const RefPtr<SliderInputHandler> drag =
        RefPtr<SliderInputHandler>::adopt(new SliderInputHandler(this));
    app->addInputHandler(drag.get());
    const float t = getTrackLength();
    const float px = m_pointer.x;
    if (t <= 0.0f) {
        m_knob->position.x = 0.0f;
        m_value = 0.0f;
    } else if (px > t) {
        m_knob->position.x = t;
        m_value = 1.0f;
    } else {
        m_knob->position.x = px;
        m_value = clamp01(px / t);
    }
    fireChange();
    app->requestRedraw();
}

void BWSlider::mouseMove(Application*, int x, int y) {
    m_pointer.x = static_cast<float>(x);
    m_pointer.y = static_cast<float>(y);
}

void BWSlider::dragTo(Application* app, int x, int y) {
    const RefPtr<BWControl> self(this);
    m_pointer.x = static_cast<float>(x);
    m_pointer.y = static_cast<float>(y);
    const float t = getTrackLength();
    setValue(t > 0.0f ? clamp01(static_cast<float>(x) / t) : 0.0f);
    fireChange();
    app->requestRedraw();
}

void BWSlider::step(float delta) {
    const float t = getTrackLength();
    const float f = t > 0.0f ? m_knob->position.x / t : 0.0f;
    if (!((delta < 0.0f && f >= 0.0f) || (delta > 0.0f && f < 1.0f))) {
        return;
    }
    m_knob->position.x += delta;
    m_value = f;
    fireChange();
}

void BWSlider::draw(Application* app, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    Theme* theme = app->getTheme();
    const int w69 = theme->getImage(kImageScrollArrow)->getWidth();
    const int w71 = theme->getImage(kImageScrollBall)->getWidth();
    const int n = static_cast<int>(getWidth() + static_cast<float>(w71) +
                                   1.5f * static_cast<float>(w69) - static_cast<float>(w69));
    if (n > 0 && w69 < n) {
        Image* track = theme->getImage(kImageScrollTrough);
        for (int k = 0; k <= n - 2 - w69; ++k) {
            graphics->pushMatrix();
            graphics->rotate(-0.5f * PI);
            graphics->translate(Vector3(static_cast<float>(-w69), static_cast<float>(k), 0));
            graphics->drawImage(track, Vector3(0, 0, 0), 0, white);
            graphics->popMatrix();
        }
    }
    graphics->pushMatrix();
    graphics->drawImage(theme->getImage(kImageScrollBall), Vector3(-m_knob->position.x, 5, 0), 0,
                        white);
    graphics->popMatrix();
}
