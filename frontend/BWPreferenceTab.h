#pragma once

// A caption tab of the preferences dialog: kImageShortTabFront while selected,
// kImageShortTabBack otherwise, with the caption centred on it by its capitals
// and ascenders, so that every caption stands on one baseline. The font is not
// owned; it must be set before the first draw.

#include "core/Color.h"
#include "ui/BWTab.h"

class Font;

class BWPreferenceTab : public BWTab {
public:
    explicit BWPreferenceTab(const String& caption);
    ~BWPreferenceTab() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void draw(Application* app, Graphics* graphics) override;

    void setFont(Font* font) { m_font = font; }
    void setTextColour(const Color& colour) { m_colour = colour; }

private:
    Font* m_font = nullptr;
    Color m_colour;
};
