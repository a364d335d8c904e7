#pragma once

// A line of text (newlines make more lines) with its top-left at the origin,
// sized to the text's extent in its font. The lines follow one another as
// the renderer steps them, or at a fixed pitch when one is set (a table). Its colour may change
// while the pointer is over it; its handlers hear down, up and click, never enter or leave. The
// font is held with a reference and may be null.

#include "core/Color.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "ui/BWControl.h"

class BWLabel : public BWControl {
public:
    BWLabel();
    BWLabel(Font* font, const Color& colour, const String& text);
    ~BWLabel() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void draw(Application* app, Graphics* graphics) override;

    void setFont(Font* font);
    void setText(const String& text);
    // Moves the hover colour along when it equals the normal one in r, g, b.
    void setColor(const Color& colour);
    void setHoverColor(const Color& colour) { m_hoverColour = colour; }
    String getText() const { return m_text; }
    // Units from one line's top to the next; 0 (the default) leaves the step
    // to the renderer, which follows each line's own height.
    void setLinePitch(float pitch) { m_linePitch = pitch; }
    const Color& getCurrentColour() const { return m_currentColour; }

private:
    RefPtr<Font> m_font;
    String m_text;
    Color m_normalColour;
    Color m_hoverColour;
    Color m_currentColour;
    float m_linePitch = 0.0f;
};
