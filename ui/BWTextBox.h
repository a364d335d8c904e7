#pragma once

// The kit's one-line text entry: a frame of kImageTextBoxEnd (the end cap,
// mirrored on the right) and kImageTextBoxMiddle (the middle, whose height is
// every box's height), the text and, while focused, a cursor. Panels pass no
// keys to their controls, so while the box has the focus its own
// TextBoxFocusHandler stands at the front of the application's input handlers
// and takes every key; a held key repeats through a KeyRepeater. The focus
// comes with a click on the box or from the dialog that shows it, and ends with
// Return, Escape, a button press anywhere but on the box, unfocus() or the
// box's destruction; every end of the focus also ends a running repeat.
//
// Only printable ASCII (32 to 126) enters through the keyboard and the
// clipboard, and no more of it than the box's length bound, when it has one. The theme is not
// owned; the font is held. The box keeps the application it was focused in, to leave its lists when
// it goes.

#include <cstdint>
#include <string>

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "ui/BWControl.h"

class Theme;

class BWTextBox : public BWControl {
public:
    BWTextBox(Theme* theme, Font* font);
    ~BWTextBox() override;

    // The height is always that of kImageTextBoxMiddle.
    void setSize(float width, float height) override;
    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    // Takes the focus for every mask, the wheel's too.
    void click(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    String getText() const { return String(m_text.c_str(), static_cast<uint32_t>(m_text.size())); }
    // Cursor to the end; no change event, no redraw. Past the length bound
    // only the first bytes are kept.
    void setText(const String& text);
    // The most bytes the text may hold; 0 (the default) for no bound. A
    // character typed or pasted into a full box changes nothing.
    void setMaxLength(uint32_t maxLength);
    uint32_t getMaxLength() const { return m_maxLength; }
    int getCursor() const { return m_cursor; }
    bool isFocused() const { return m_focused; }
    // Whether the pointer is over the box, as its panel last said.
    bool isPointerOver() const { return m_pointerOver; }

    void focus(Application* app);
    void unfocus(Application* app);

    void insertChar(Application* app, char ch);
    void backspace(Application* app);
    void deleteForward(Application* app);
    void cursorLeft(Application* app);
    void cursorRight(Application* app);
    // Inserts the printable bytes of text, at most kMaxPaste of them.
    void paste(Application* app, const String& text);

    // The key for the repeater to repeat; replaces one that runs.
    void startRepeat(Application* app, int key, char unicode);
    void stopRepeat(Application* app);

    static constexpr int kMaxPaste = 1024;

private:
    Theme* m_theme;
    RefPtr<Font> m_font;
    RefPtr<InputHandler> m_focusHandler;
    RefPtr<UpdateHandler> m_repeater;
    bool m_focused = false;
    bool m_pointerOver = false;
    std::string m_text;
    int m_cursor = 0;
    uint32_t m_maxLength = 0;
    Application* m_app = nullptr;
};

// What one key does to a box: the editing keys, else the typed character.
void applyKey(Application* app, BWTextBox* box, int key, char unicode);
