#pragma once

// The kit's integer field: a framed box (kImageSpinnerEnd and
// kImageSpinnerMiddle) showing a whole number, with a small up arrow
// (kImageSpinnerUp, lit kImageSpinnerUpLit) and down arrow (kImageSpinnerDown,
// lit kImageSpinnerDownLit) at its right end. A press and release on an arrow,
// without motion in between, steps the value by one within the range. Its
// handlers hear clicks and changes only. The width fits the maximum's digits
// and never shrinks. The theme is not owned.

#include "core/RefPtr.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "ui/BWControl.h"

class Theme;

class BWSpinner : public BWControl {
public:
    BWSpinner(Theme* theme, Graphics* graphics, int value, int minimum, int maximum);
    ~BWSpinner() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void mouseMove(Application* app, int x, int y) override;
    void draw(Application* app, Graphics* graphics) override;

    // Grows the control to the maximum's digits and pulls the value into the
    // range (firing a change) when the range is not reversed.
    void setRange(int minimum, int maximum);
    // Values outside the range are ignored.
    void setValue(int value);
    int getValue() const { return m_value; }
    int getMinimum() const { return m_minimum; }
    int getMaximum() const { return m_maximum; }
    int getUpState() const { return m_upState; }

private:
    Rect upBox() const;
    Rect downBox() const;

    int m_upState = 0;
    int m_downState = 0;
    RefPtr<Font> m_font;
    Theme* m_theme;
    int m_value;
    int m_maximum = 0;
    int m_minimum = 0;
};
