#pragma once

// A box picture that shows checked (kImageCheckboxChecked) or unchecked
// (kImageCheckboxEmpty) with a white label beside it; a click toggles it. The
// hit rectangle is whatever size the creator gives (the box picture's, so the
// label is not part of it). Handlers' onClick reads the old value, onChange the
// new. A box that is not enabled is drawn greyed and takes no press, hover or
// click, so its handlers hear nothing. The font is held without a reference:
// the page that creates the box keeps it.

#include "core/String.h"
#include "core/Vector3.h"
#include "ui/BWControl.h"

class Font;

class BWCheckbox : public BWControl {
public:
    explicit BWCheckbox(Font* font);
    ~BWCheckbox() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void click(Application* app, int mask) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    void setText(const String& text) { m_label = text; }
    // The label's top-left lies offset.x right of the box picture's right
    // edge and offset.y below its top.
    void setTextOffset(const Vector3& offset) { m_labelOffset = offset; }
    // Fires the change even when the value stays.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Enabled at first.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    Vector3 m_labelOffset;
    int m_state = 0;
    bool m_checked = false;
    bool m_enabled = true;
    Font* m_font;
    String m_label;
};
