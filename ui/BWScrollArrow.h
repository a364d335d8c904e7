#pragma once

// An arrow of a scroll bar (kImageScrollArrow; the down arrow mirrored). While
// it is held it steps the ball once per frame through an update handler. The
// bar is a back-pointer that the bar clears when it goes; the ball is held.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "ui/BWControl.h"
#include "ui/BWScrollbar.h"

class BWScrollArrow : public BWControl {
public:
    // direction -1 up, +1 down.
    BWScrollArrow(Application* app, int direction, BWScrollbar* bar, BWScrollBall* ball);
    ~BWScrollArrow() override;

    void mouseLeave(Application* app) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    // Moves the ball count steps in the arrow's direction and scrolls.
    void step(Application* app, int count);
    void setStepValue(float value) { m_stepValue = value; }
    void detachBar() { m_bar = nullptr; }

private:
    void stopRepeat(Application* app);

    BWScrollbar* m_bar;
    RefPtr<BWScrollBall> m_ball;
    int m_direction;
    float m_stepValue = 0.1f;
    RefPtr<UpdateHandler> m_pressedHandler;
    Application* m_app;
};
