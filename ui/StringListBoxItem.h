#pragma once

// A text row (the puzzle-set list): selected and hovered rows get a fill
// behind the text, and every row's text stands on the same baseline. Only a left release selects
// it, and it tells its handlers nothing of releases. The font is not owned: the page keeps it.

#include "core/Color.h"
#include "core/String.h"
#include "ui/BWListBoxItem.h"

class Font;

class StringListBoxItem : public BWListBoxItem {
public:
    StringListBoxItem(BWListBox* list, const String& text, Font* font, const Color& textColour,
                      float width, float height);
    ~StringListBoxItem() override = default;

    void mouseUp(Application* app, int mask) override;
    void drawItem(Application* app, Graphics* graphics) override;
    String getText() const { return m_text; }

private:
    String m_text;
    Font* m_font;
    Color m_textColour;
};
