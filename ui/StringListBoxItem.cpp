#include "ui/StringListBoxItem.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/TextLine.h"

StringListBoxItem::StringListBoxItem(BWListBox* list, const String& text, Font* font,
                                     const Color& textColour, float width, float height)
    : BWListBoxItem(list), m_text(text), m_font(font), m_textColour(textColour) {
    setFullSize(width, height);
}

void StringListBoxItem::mouseUp(Application* app, int mask) {
    if (mask == 1) {
        selectInList(app);
    }
}

void StringListBoxItem::drawItem(Application*, Graphics* graphics) {
    const int h = m_font->getHeight("H");
    const Vector3 full = getFullSize();
    const float y0 = full.y * 0.5f - static_cast<float>(h / 2);
    if (isSelected()) {
        graphics->fillRect(getSelectedColor(), Vector3(0, y0, 0), full);
    } else if (isHovered()) {
        graphics->fillRect(getHoverColor(), Vector3(0, y0, 0), full);
    }
    // A text's picture starts at its own tallest letter, so a name with no
    // letter as tall as "d" would sit higher in its row than its neighbours:
    // it is moved down by the difference, and every row keeps one baseline.
    const int drop = TextLine::dropOf(m_font, m_text);
    graphics->drawText(m_text, m_font, m_textColour, Vector3(0, -static_cast<float>(drop), 0));
}
