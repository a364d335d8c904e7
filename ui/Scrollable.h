#pragma once

// The mix-in of a vertically scrolling area (the list box is the one user):
// the scroll bar bound to it, the arrow step, the content and viewport
// heights, the range of the scroll offset and the mouse-wheel handler that is
// registered while the area is shown. The bar is the master of the position:
// it turns its ball's place into a fraction and tells the area to show it.
// Bar and area unbind each other when either is destroyed.

#include "core/RefPtr.h"
#include "core/Vector3.h"

class Application;
class BWScrollbar;
class ScrollWheelHandler;

class Scrollable {
public:
    Scrollable(Application* app, const Vector3& viewportPosition, float width, float height);

    // fraction 0 (top) to 1 (bottom).
    virtual void scrollToFraction(float fraction) = 0;
    virtual Vector3 getScrollOffset() = 0;
    // The step := sign times the ball units of one arrow step.
    virtual void setStep(int sign) = 0;

    // Registers a wheel handler in front of the application's input handlers,
    // replacing one this area already has.
    void enableWheel();
    void disableWheel();

    BWScrollbar* getBar() const { return m_bar; }
    // Only the bar calls this, from BWScrollbar::setTarget and its destructor.
    void setBar(BWScrollbar* bar) { m_bar = bar; }
    int getStep() const { return m_step; }
    float getContentHeight() const { return m_contentHeight; }
    float getViewportHeight() const { return m_viewportHeight; }
    const Vector3& getViewportPosition() const { return m_viewportPosition; }
    float getViewportWidth() const { return m_viewportWidth; }
    const Vector3& getMinimumOffset() const { return m_minimumOffset; }
    const Vector3& getMaximumOffset() const { return m_maximumOffset; }

protected:
    ~Scrollable();

    BWScrollbar* m_bar = nullptr;
    int m_step = 0;
    float m_contentHeight = 0.0f;
    float m_viewportHeight;
    float m_viewportWidth;
    Vector3 m_viewportPosition;
    Vector3 m_minimumOffset;
    Vector3 m_maximumOffset;
    RefPtr<ScrollWheelHandler> m_wheelHandler;
    Application* m_app;
};
