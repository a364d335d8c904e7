#include "ui/BWScrollbar.h"

#include <algorithm>

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/BWScrollArrow.h"
#include "ui/ScrollInputHandler.h"
#include "ui/Scrollable.h"

namespace {

constexpr float kBallX = -2.0f;
// The trough runs between the two 13-unit arrows.
constexpr float kArrowSpan = 13.0f;

} // namespace

BWScrollbar::BWScrollbar(Application* app)
    : m_ball(RefPtr<BWScrollBall>::adopt(new BWScrollBall())), m_app(app) {
    const float h69 = static_cast<float>(app->getTheme()->getImage(kImageScrollArrow)->getHeight());
    m_ball->position = Vector3(kBallX, static_cast<float>(m_margin) + h69, 1);
    m_upArrow = RefPtr<BWScrollArrow>::adopt(new BWScrollArrow(app, -1, this, m_ball.get()));
    m_downArrow = RefPtr<BWScrollArrow>::adopt(new BWScrollArrow(app, 1, this, m_ball.get()));
}

BWScrollbar::~BWScrollbar() {
    // The arrows live on in their panel; they must not reach back here.
    m_upArrow->detachBar();
    m_downArrow->detachBar();
    setTarget(nullptr);
}

void BWScrollbar::setTarget(Scrollable* target) {
    if (m_target == target) {
        return;
    }
    Scrollable* const old = m_target;
    m_target = target;
    if (old != nullptr && old->getBar() == this) {
        old->setBar(nullptr);
    }
    if (target != nullptr) {
        target->setBar(this);
    }
}

void BWScrollbar::setBounds(const Vector3& position, float width, float height) {
    setSize(width, height);
    setPosition(position);
    const float h69 =
        static_cast<float>(m_app->getTheme()->getImage(kImageScrollArrow)->getHeight());
    m_upArrow->setPosition(position);
    m_downArrow->setPosition(Vector3(position.x, position.y + height - h69, position.z));
}

void BWScrollbar::resetPosition() {
    m_ball->position = Vector3(kBallX, getMinimumBallY(), 1);
}

void BWScrollbar::setArrowStep(float step) {
    m_upArrow->setStepValue(step);
    m_downArrow->setStepValue(step);
}

float BWScrollbar::getMinimumBallY() const {
    return m_upArrow->getHeight() + static_cast<float>(m_margin);
}

float BWScrollbar::getMaximumBallY() const {
    return getHeight() - 2.0f * m_upArrow->getHeight() - static_cast<float>(m_margin);
}

float BWScrollbar::clampToTrack(float y) const {
    if (y < getMinimumBallY()) {
        return getMinimumBallY();
    }
    return y > getMaximumBallY() ? getMaximumBallY() : y;
}

float BWScrollbar::fractionOf(float y) const {
    const float minY = getMinimumBallY();
    const float maxY = getMaximumBallY();
    if (maxY <= minY) {
        return 0.0f;
    }
    return std::min(1.0f, std::max(0.0f, (y - minY) / (maxY - minY)));
}

void BWScrollbar::mouseLeave(Application*) {}

void BWScrollbar::mouseUp(Application*, int) {}

void BWScrollbar::mouseDown(Application* app, int mask) {
    if (mask != 1) {
        return;
    }
    const RefPtr<ScrollInputHandler> drag =
        RefPtr<ScrollInputHandler>::adopt(new ScrollInputHandler(this));
    app->addInputHandler(drag.get());
    followPointer(app);
}

void BWScrollbar::mouseMove(Application*, int x, int y) {
    m_pointer = Vector3(static_cast<float>(x), static_cast<float>(y), 1);
}

void BWScrollbar::movePointer(float dx, float dy) {
    m_pointer.x += dx;
    m_pointer.y += dy;
}

void BWScrollbar::followPointer(Application* app) {
    const float y = clampToTrack(m_pointer.y);
    if (m_target != nullptr && m_target->getContentHeight() > m_target->getViewportHeight()) {
        m_target->scrollToFraction(fractionOf(y));
        m_ball->position = Vector3(kBallX, y, 1);
    }
    app->requestRedraw();
}

void BWScrollbar::draw(Application* app, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    Image* trough = app->getTheme()->getImage(kImageScrollTrough);
    const int n = static_cast<int>(getHeight() - 2.0f * kArrowSpan);
    for (int i = 0; i < n; ++i) {
        graphics->pushMatrix();
        graphics->translate(Vector3(0, kArrowSpan + static_cast<float>(i), 0));
        graphics->drawImage(trough, Vector3(0, 0, 0), 0, white);
        graphics->popMatrix();
    }
    graphics->pushMatrix();
    graphics->translate(m_ball->position);
    graphics->drawImage(app->getTheme()->getImage(kImageScrollBall),
                        Vector3(-m_ball->position.x, 5, 0), 0, white);
    graphics->popMatrix();
}
