#pragma once

// A round choice button of a radio group: kImageRadioChecked while checked,
// kImageRadioEmpty while not. A press (any button, the wheel included) on an
// unchecked box selects it in its group. The group is not owned.

#include "ui/BWControl.h"

class RadioBoxGroup;

class BWRadioBox : public BWControl {
public:
    explicit BWRadioBox(RadioBoxGroup* group);
    ~BWRadioBox() override = default;

    void mouseDown(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    // The flag only: no change event, no redraw.
    void setChecked(bool checked) { m_checked = checked; }
    bool isChecked() const { return m_checked; }

private:
    RadioBoxGroup* m_group;
    bool m_checked = false;
};
