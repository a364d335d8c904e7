#pragma once

// The kit's horizontal value control, 0 to 1: a track with a knob and a step
// arrow at each end, drawn with the scroll-bar pictures turned a quarter
// turn. The knob follows the pointer while a button is held, a press puts it
// under the pointer at once, and a held arrow moves it one unit per frame.
// Every change made with the mouse fires the change event. Coordinates are
// the slider's own, 0 at its left edge; the track is T units long.
//
// The slider holds its knob and arrows; the arrows point back at it and are
// cut loose when it goes.

#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "ui/BWControl.h"

class BWSliderArrow;

class SliderKnob : public RefCounter {
public:
    // x: the knob's distance from the slider's left edge.
    Vector3 position{0, -5, 0};
};

class BWSlider : public BWControl {
public:
    BWSlider(Application* app, const Vector3& position, float width, float height);
    ~BWSlider() override;

    void mouseLeave(Application* app) override;
    void mouseUp(Application* app, int mask) override;
    void mouseDown(Application* app, int mask) override;
    void mouseMove(Application* app, int x, int y) override;
    void draw(Application* app, Graphics* graphics) override;

    // Clamped to 0..1; no change event, no redraw.
    void setValue(float value);
    float getValue() const { return m_value; }
    float getKnobX() const { return m_knob->position.x; }
    BWSliderArrow* getLeftArrow() const { return m_leftArrow.get(); }
    BWSliderArrow* getRightArrow() const { return m_rightArrow.get(); }
    // The knob to a pointer x in the slider's units.
    void dragTo(Application* app, int x, int y);
    // One unit; delta +1 or -1. The value trails the knob by that unit.
    void step(float delta);
    // The pointer as the drag moves it.
    const Vector3& getPointer() const { return m_pointer; }
    float getTrackLength() const;

private:
    RefPtr<SliderKnob> m_knob;
    Vector3 m_pointer;
    RefPtr<BWSliderArrow> m_rightArrow;
    RefPtr<BWSliderArrow> m_leftArrow;
    float m_value = 0.0f;
    Application* m_app;
};
