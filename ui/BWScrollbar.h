#pragma once

// A vertical scroll bar: a trough of kImageScrollTrough with a ball
// (kImageScrollBall) between two arrows (kImageScrollArrow) that its owner adds
// to the panel after it. The ball is the master of the scroll position: arrows,
// wheel and drag move it within its track, and its travel fraction (0 at the
// top of the track, 1 at the bottom) is what the bound area is told to show.
// Coordinates are the bar's own, with the up arrow's height a and the margin m
// above the track.
//
// The bar holds its ball and arrows; the area it is bound to is not owned,
// and bar and area unbind each other when either goes.

#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "ui/BWControl.h"

class BWScrollArrow;
class Scrollable;

// The bar's ball: its y is its height in the track; x is always -2.
class BWScrollBall : public RefCounter {
public:
    Vector3 position;
};

class BWScrollbar : public BWControl {
public:
    explicit BWScrollbar(Application* app);
    ~BWScrollbar() override;

    void mouseLeave(Application* app) override;
    // Left button only: starts a drag and puts the ball under the pointer.
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void mouseMove(Application* app, int x, int y) override;
    void draw(Application* app, Graphics* graphics) override;

    // Binds both ways; null unbinds.
    void setTarget(Scrollable* target);
    Scrollable* getTarget() const { return m_target; }
    // Sizes the bar and places both arrows: the down arrow ends at the bottom.
    void setBounds(const Vector3& position, float width, float height);
    void resetPosition();
    BWScrollArrow* getUpArrow() const { return m_upArrow.get(); }
    BWScrollArrow* getDownArrow() const { return m_downArrow.get(); }
    void setArrowStep(float step);
    // Moves the ball to the remembered pointer and scrolls there.
    void followPointer(Application* app);
    // The pointer as the drag moves it, in the bar's units.
    void movePointer(float dx, float dy);

    BWScrollBall* getBall() const { return m_ball.get(); }
    float getMinimumBallY() const;
    float getMaximumBallY() const;
    // Where in its travel a ball height lies, 0 to 1; 0 when the bar is too
    // short for the ball to travel.
    float fractionOf(float y) const;
    // y clamped to the track.
    float clampToTrack(float y) const;

private:
    Scrollable* m_target = nullptr;
    RefPtr<BWScrollBall> m_ball;
    RefPtr<BWScrollArrow> m_upArrow;
    RefPtr<BWScrollArrow> m_downArrow;
    int m_margin = 5;
    Vector3 m_pointer;
    Application* m_app;
};
