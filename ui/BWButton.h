#pragma once

// The text button of dialogs and menus: a left cap, a tiled middle and the
// cap mirrored on the right, in three looks (normal, hover, pressed) that
// follow the pointer, with the label centred on it. setText sizes the button:
// the label's width plus two caps, as tall as the cap. Theme and images are
// held without a reference; the font with one.

#include "core/RefPtr.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "ui/BWControl.h"

class Theme;

class BWButton : public BWControl {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;

    BWButton(Theme* theme, Font* font);
    ~BWButton() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    void setText(const String& text);
    String getText() const { return m_label; }
    int getState() const { return m_state; }

protected:
    Theme* getTheme() const { return m_theme; }
    Font* getFont() const { return m_font.get(); }

private:
    int m_state = kStateNormal;
    String m_label;
    RefPtr<Font> m_font;
    Theme* m_theme;
};
