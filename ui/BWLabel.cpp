/*
 * Shows text in a current colour that follows the pointer between the normal and hover colours,
 * requesting a redraw at each switch. Changing the text or font measures it again, so the
 * control's size tracks what is shown.
 */
#include "ui/BWLabel.h"

#include "app/Application.h"
#include "graphics/Graphics.h"

#include <list>

BWLabel::BWLabel()
    : m_normalColour(1, 1, 1, 1), m_hoverColour(1, 1, 1, 1), m_currentColour(1, 1, 1, 1) {}

BWLabel::BWLabel(Font* font, const Color& colour, const String& text)
    : m_font(font), m_text(text), m_normalColour(colour), m_hoverColour(colour),
      m_currentColour(colour) {
    // The font is dereferenced without a test, so this constructor needs a real one; setFont and
    // setText accept a label without a font.
    setSize(static_cast<float>(m_font->getWidth(m_text)),
            static_cast<float>(m_font->getHeight(m_text)));
}

void BWLabel::mouseEnter(Application* app) {
    m_currentColour = m_hoverColour;
    app->requestRedraw();
}

void BWLabel::mouseLeave(Application* app) {
    m_currentColour = m_normalColour;
    app->requestRedraw();
}

void BWLabel::draw(Application*, Graphics* graphics) {
    if (m_linePitch <= 0.0f) {
        graphics->drawText(m_text, m_font.get(), m_currentColour, Vector3(0, 0, 0));
        return;
    }
    std::list<String> lines;
    m_text.split('\n', lines);
    float y = 0.0f;
    for (const String& line : lines) {
        // The offset is passed as an anchor, so it is negative to move down: at a pitch of 20 the
        // third line is drawn 40 units below the first.
        graphics->drawText(line, m_font.get(), m_currentColour, Vector3(0, -y, 0));
        y += m_linePitch;
    }
}

void BWLabel::setFont(Font* font) {
    m_font = font;
    if (m_font && m_text.length() > 0) {
        setSize(static_cast<float>(m_font->getWidth(m_text)),
                static_cast<float>(m_font->getHeight(m_text)));
    } else {
        setSize(0, 0);
    }
}

void BWLabel::setText(const String& text) {
    m_text = text;
    if (m_font) {
        setSize(static_cast<float>(m_font->getWidth(m_text)),
                static_cast<float>(m_font->getHeight(m_text)));
    } else {
        setSize(0, 0);
    }
}

void BWLabel::setColor(const Color& colour) {
    // This comparison needs the old normal colour, so it must come before the assignment below.
    if (m_hoverColour.r == m_normalColour.r && m_hoverColour.g == m_normalColour.g &&
        m_hoverColour.b == m_normalColour.b) {
        m_hoverColour = colour;
    }
    m_normalColour = colour;
    // The normal colour shows at once even under the pointer; the hover colour returns with the
    // next mouseEnter.
    m_currentColour = colour;
}
