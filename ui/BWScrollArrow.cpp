#include "ui/BWScrollArrow.h"

#include <algorithm>

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "ui/Scrollable.h"

namespace {

constexpr float kArrowSize = 13.0f;
// Updates on these multiples of time since the press do not step.
constexpr uint32_t kSkipPeriod = 500;

// Steps its arrow on every update but those falling on a multiple of 500 ms.
class ScrollArrowPressedHandler : public UpdateHandler {
public:
    explicit ScrollArrowPressedHandler(BWScrollArrow* arrow) : m_arrow(arrow) {}
    void update(Application* app, uint32_t milliseconds) override {
        if (m_arrow != nullptr && milliseconds % kSkipPeriod != 0) {
            m_arrow->step(app, 1);
        }
        app->requestRedraw();
    }
    void detach() { m_arrow = nullptr; }

private:
    BWScrollArrow* m_arrow;
};

} // namespace

BWScrollArrow::BWScrollArrow(Application* app, int direction, BWScrollbar* bar, BWScrollBall* ball)
    : m_bar(bar), m_ball(ball), m_direction(direction), m_app(app) {
    setSize(kArrowSize, kArrowSize);
}

BWScrollArrow::~BWScrollArrow() {
    stopRepeat(m_app);
}

void BWScrollArrow::stopRepeat(Application* app) {
    if (!m_pressedHandler) {
        return;
    }
    static_cast<ScrollArrowPressedHandler*>(m_pressedHandler.get())->detach();
    app->removeUpdateHandler(m_pressedHandler.get());
    m_pressedHandler = nullptr;
}

void BWScrollArrow::mouseDown(Application* app, int) {
    stopRepeat(app);
    m_pressedHandler =
        RefPtr<ScrollArrowPressedHandler>::adopt(new ScrollArrowPressedHandler(this));
    app->addUpdateHandler(m_pressedHandler.get());
}

void BWScrollArrow::mouseUp(Application* app, int) {
    stopRepeat(app);
}

void BWScrollArrow::mouseLeave(Application* app) {
    stopRepeat(app);
}

void BWScrollArrow::step(Application* app, int count) {
    Scrollable* target = m_bar != nullptr ? m_bar->getTarget() : nullptr;
    if (target == nullptr || target->getViewportHeight() >= target->getContentHeight()) {
        return;
    }
    const Vector3 offset = target->getScrollOffset();
    const bool canMove = m_direction > 0 ? offset.y < target->getMaximumOffset().y
                                         : offset.y > target->getMinimumOffset().y;
    if (canMove) {
        target->setStep(-m_direction);
        const int s = target->getStep();
        const float y = m_bar->clampToTrack(m_ball->position.y - static_cast<float>(count * s));
        m_ball->position = Vector3(m_ball->position.x, y, 1);
        target->scrollToFraction(std::min(1.0f, m_bar->fractionOf(y)));
    }
    app->requestRedraw();
}

void BWScrollArrow::draw(Application* app, Graphics* graphics) {
    graphics->drawImage(app->getTheme()->getImage(kImageScrollArrow), Vector3(0, 0, 0),
                        m_direction < 0 ? 0 : 2, kWhite);
}
