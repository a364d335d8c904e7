/*
 * Edits one line of text at a cursor and draws it. focus adds the box's input handler to the
 * application; keyDown then passes a key to applyKey, which calls the editing method, and starts a
 * KeyRepeater that feeds the same key to applyKey until keyUp. The editing methods share m_text
 * and m_cursor and keep the cursor between 0 and the text's length. Both handlers are reference
 * counted and may outlive the box, so they hold a plain pointer to it that the box clears through
 * detach.
 */
#include "ui/BWTextBox.h"

#include "app/Application.h"
#include "app/CommandKey.h"
#include "app/KeyCodes.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "platform/Platform.h"
#include "ui/ProgramTrace.h"

#include <algorithm>

namespace {

constexpr float kInsetX = 15.0f;
constexpr float kInsetY = 25.0f;
constexpr float kCursorWidth = 10.0f;
constexpr float kCursorHeight = 2.0f;
constexpr uint32_t kRepeatDelay = 500;
constexpr uint32_t kRepeatPeriod = 40;

// Refuses tabs, line breaks and all bytes from 127 up, so one byte is one character and the cursor
// can count bytes.
bool isPrintable(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c >= 32 && c <= 126;
}

// Used on the release too, so the command key must still be down when V comes up.
bool isPaste(int key, int modifiers) {
    return key == KeyCodes::kLetterV && isCommandDown(modifiers);
}

// The box's keys while it has the focus: every press is consumed; Return and
// Escape end the focus on their release and pass it on, so a dialog behind
// presses its button. Paste is the command key with V, on the release.
class TextBoxFocusHandler : public InputHandler {
public:
    explicit TextBoxFocusHandler(BWTextBox* box) : m_box(box) {}
    ~TextBoxFocusHandler() override = default;

    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    // Ends the focus when the box is not under the pointer; never consumes.
    bool mouseDown(Application* app, int mask, int modifiers) override;
    bool mouseUp(Application* app, int mask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;

    void detach() { m_box = nullptr; }

private:
    BWTextBox* m_box;
};

// Repeats one key from 540 ms after its press, every 40 ms; a late update
// makes up every repeat due since the last.
class KeyRepeater : public UpdateHandler {
public:
    KeyRepeater(BWTextBox* box, int key, char unicode)
        : m_box(box), m_key(key), m_unicode(unicode) {}
    void update(Application* app, uint32_t milliseconds) override;
    void detach() { m_box = nullptr; }

private:
    BWTextBox* m_box;
    // Time of the last repeat, counted from the end of the initial delay.
    uint32_t m_last = 0;
    int m_key;
    char m_unicode;
};

} // namespace

BWTextBox::BWTextBox(Theme* theme, Font* font) : m_theme(theme), m_font(font) {
    m_focusHandler = RefPtr<TextBoxFocusHandler>::adopt(new TextBoxFocusHandler(this));
}

BWTextBox::~BWTextBox() {
    // m_app is set by the first focus; a box never focused has no list to leave. The application
    // must outlive any box that was focused in it.
    if (m_app != nullptr) {
        unfocus(m_app);
        stopRepeat(m_app);
    }
    static_cast<TextBoxFocusHandler*>(m_focusHandler.get())->detach();
}

void BWTextBox::setSize(float width, float) {
    BWControl::setSize(width,
                       static_cast<float>(m_theme->getImage(kImageTextBoxMiddle)->getHeight()));
}

void BWTextBox::mouseEnter(Application* app) {
    m_pointerOver = true;
    BWControl::mouseEnter(app);
}

void BWTextBox::mouseLeave(Application* app) {
    m_pointerOver = false;
    BWControl::mouseLeave(app);
}

void BWTextBox::click(Application* app, int mask) {
    // Focus comes first, so click handlers already find the box focused.
    focus(app);
    BWControl::click(app, mask);
}

void BWTextBox::setText(const String& text) {
    // With a bound of 5 a text of 8 bytes keeps its first 5; a bound of 0 keeps them all.
    const uint32_t kept =
        m_maxLength > 0 && text.length() > m_maxLength ? m_maxLength : text.length();
    m_text.assign(text.c_str(), kept);
    m_cursor = static_cast<int>(m_text.size());
}

void BWTextBox::setMaxLength(uint32_t maxLength) {
    m_maxLength = maxLength;
    if (m_maxLength > 0 && m_text.size() > m_maxLength) {
        m_text.resize(m_maxLength);
        // The cut may leave the cursor past the end: with "abcdefg", the cursor at 6 and a bound
        // of 4, the text becomes "abcd" and the cursor 4. No change event is fired.
        m_cursor = std::min(m_cursor, static_cast<int>(m_maxLength));
    }
}

void BWTextBox::focus(Application* app) {
    m_app = app;
    // Keeps the input handler from being added twice.
    if (m_focused) {
        return;
    }
    app->addInputHandler(m_focusHandler.get());
    m_focused = true;
    app->requestRedraw();
}

void BWTextBox::unfocus(Application* app) {
    // A repeat left running would go on typing into a box nobody is using.
    stopRepeat(app);
    if (!m_focused) {
        return;
    }
    app->removeInputHandler(m_focusHandler.get());
    m_focused = false;
    app->requestRedraw();
}

void BWTextBox::insertChar(Application* app, char ch) {
    if (!isPrintable(ch) || (m_maxLength > 0 && m_text.size() >= m_maxLength)) {
        return;
    }
    // Text and cursor are both updated before fireChange, so a change handler sees them agree.
    m_text.insert(m_text.begin() + m_cursor, ch);
    ++m_cursor;
    app->requestRedraw();
    fireChange();
    // A script that types counts what the box took: a key can come without
    // its character.
    ProgramTrace::write("text typed");
}

void BWTextBox::backspace(Application* app) {
    if (m_cursor > 0) {
        // With "abcd" and the cursor at 3, index 2 goes: "abd", cursor 2. At the start of the text
        // nothing changes and no change event is fired.
        m_text.erase(static_cast<size_t>(m_cursor - 1), 1);
        --m_cursor;
        app->requestRedraw();
        fireChange();
        return;
    }
    app->requestRedraw();
}

void BWTextBox::deleteForward(Application* app) {
    if (m_cursor < static_cast<int>(m_text.size())) {
        // The cursor stays put and the text closes up behind it: "abcd" with the cursor at 1
        // becomes "acd".
        m_text.erase(static_cast<size_t>(m_cursor), 1);
        app->requestRedraw();
        fireChange();
        return;
    }
    app->requestRedraw();
}

void BWTextBox::cursorLeft(Application* app) {
    if (m_cursor > 0) {
        --m_cursor;
    }
    app->requestRedraw();
}

void BWTextBox::cursorRight(Application* app) {
    if (m_cursor < static_cast<int>(m_text.size())) {
        ++m_cursor;
    }
    app->requestRedraw();
}

void BWTextBox::paste(Application* app, const String& text) {
    // Each inserted character fires its own change, and a handler may let go of the box in the
    // middle of the loop.
    const RefPtr<BWControl> self(this);
    int inserted = 0;
    for (uint32_t i = 0; i < text.length() && inserted < kMaxPaste; ++i) {
        const char ch = text.c_str()[i];
        // Other bytes are skipped and not counted, so two lines are joined into one.
        if (isPrintable(ch)) {
            insertChar(app, ch);
            ++inserted;
        }
    }
}

void BWTextBox::startRepeat(Application* app, int key, char unicode) {
    stopRepeat(app);
    m_repeater = RefPtr<KeyRepeater>::adopt(new KeyRepeater(this, key, unicode));
    app->addUpdateHandler(m_repeater.get());
}

void BWTextBox::stopRepeat(Application* app) {
    if (!m_repeater) {
        return;
    }
    // This can run inside the repeater's own update, when a change handler ends the focus; the
    // cleared pointer is what stops that update's loop.
    static_cast<KeyRepeater*>(m_repeater.get())->detach();
    app->removeUpdateHandler(m_repeater.get());
    m_repeater = nullptr;
}

void BWTextBox::draw(Application*, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    const Color black(0, 0, 0, 1);
    Image* cap = m_theme->getImage(kImageTextBoxEnd);
    Image* middle = m_theme->getImage(kImageTextBoxMiddle);
    const float w = getWidth();
    const float cw = static_cast<float>(cap->getWidth());
    graphics->drawImage(cap, Vector3(0, 0, 0), 0, white);
    graphics->drawImage(cap, Vector3(-(w - cw), 0, 0), 1, white);
    graphics->drawImageTiled(middle, Vector3(-cw, 0, 0),
                             Vector3(static_cast<float>(static_cast<int>(w)) - 2 * cw,
                                     static_cast<float>(middle->getHeight()), 0),
                             0);

    const String text = getText();
    // The ascent comes in window pixels; the layout is in logical units.
    const double a =
        static_cast<double>(m_font->getAscent(text)) * static_cast<double>(graphics->getScale());
    // Takes three quarters of the ascent, cut to a whole number: 20 gives 15, which puts the top
    // of the text at 25 - 15 = 10.
    const float t = static_cast<float>(static_cast<int>(a + a * -0.25));
    const float h = static_cast<float>(m_font->getHeight(text));
    const float textTop = kInsetY - t;
    // Cuts off text scrolled past either inset; the extra height leaves room for the cursor line
    // below the text.
    graphics->setClipRectTransformed(
        Rect(kInsetX, textTop, w - kInsetX, textTop + h + 3 + kCursorHeight));

    const float p = static_cast<float>(
        m_font->getWidth(String(m_text.c_str(), static_cast<uint32_t>(m_cursor))));
    float shift = 0.0f;
    // Scrolls left just far enough to show the cursor. With width 200 there is room for 170; a
    // cursor at 180 needs 190, so the shift is -20 and the cursor ends at 185, the right inset.
    if (p + kCursorWidth > (w - kInsetX) - kInsetX) {
        shift = (w - 2 * kInsetX) - (p + kCursorWidth);
    }
    graphics->pushMatrix();
    graphics->translate(Vector3(shift, 0, 0));
    graphics->drawText(text, m_font.get(), black, Vector3(-kInsetX, -textTop, 0));
    if (m_focused) {
        graphics->fillRect(black, Vector3(-(kInsetX + p), -28, 0),
                           Vector3(kCursorWidth, kCursorHeight, 0));
    }
    graphics->popMatrix();
    graphics->clearClipRect();
}

// Shared by the first press and the repeats, so both act alike. A key without a character, unicode
// 0, does nothing unless it is an editing key.
void applyKey(Application* app, BWTextBox* box, int key, char unicode) {
    switch (key) {
    case KeyCodes::kBackspace:
        box->backspace(app);
        break;
    case KeyCodes::kDelete:
        box->deleteForward(app);
        break;
    case KeyCodes::kRight:
        box->cursorRight(app);
        break;
    case KeyCodes::kLeft:
        box->cursorLeft(app);
        break;
    default:
        if (unicode != 0) {
            box->insertChar(app, unicode);
        }
        break;
    }
}

namespace {

bool TextBoxFocusHandler::keyDown(Application* app, int key, char unicode, int modifiers) {
    if (m_box == nullptr) {
        return false;
    }
    // Consumed without effect, since these act on their release; no repeat is started for them.
    if (key == KeyCodes::kReturn || key == KeyCodes::kEscape || isPaste(key, modifiers)) {
        return true;
    }
    // The edit fires a change, whose handler may drop the last other reference; the box is still
    // needed to start the repeat.
    const RefPtr<BWControl> box(m_box);
    applyKey(app, m_box, key, unicode);
    if (m_box != nullptr) {
        m_box->startRepeat(app, key, unicode);
    }
    return true;
}

bool TextBoxFocusHandler::keyUp(Application* app, int key, char, int modifiers) {
    if (m_box == nullptr) {
        return false;
    }
    const RefPtr<BWControl> box(m_box);
    if (key == KeyCodes::kReturn || key == KeyCodes::kEscape) {
        m_box->unfocus(app);
        // The focus has ended, and false lets the handlers behind see this release.
        return false;
    }
    if (isPaste(key, modifiers)) {
        m_box->paste(app, getClipboardText());
    }
    if (m_box != nullptr) {
        // The release of any key ends the repeat, not just that of the key being repeated.
        m_box->stopRepeat(app);
    }
    return true;
}

bool TextBoxFocusHandler::mouseDown(Application* app, int, int) {
    if (m_box != nullptr && m_box->isFocused() && !m_box->isPointerOver()) {
        // unfocus takes this handler out of the application's list while it is running; the
        // reference keeps the box alive meanwhile.
        const RefPtr<BWControl> box(m_box);
        m_box->unfocus(app);
    }
    return false;
}

bool TextBoxFocusHandler::mouseUp(Application*, int, int) {
    return false;
}

bool TextBoxFocusHandler::mouseMove(Application*, int, int, int, int) {
    return false;
}

void KeyRepeater::update(Application* app, uint32_t t) {
    if (m_box == nullptr || t < kRepeatDelay) {
        return;
    }
    // Counts the 40 ms marks passed since the last repeat. At 540 it is 40 / 40 - 0 = 1; at 630 it
    // is 130 / 40 - 40 / 40 = 3 - 1 = 2; at 650 it is 3 - 3 = 0.
    const uint32_t n = (t - kRepeatDelay) / kRepeatPeriod - m_last / kRepeatPeriod;
    // A time earlier than the last one makes the unsigned difference wrap to a huge number, which
    // must not be taken for a count.
    if (n == 0 || n > 0x7fffffffu) {
        return;
    }
    const RefPtr<BWControl> box(m_box);
    // An edit may stop the repeat or end the focus, which clears m_box, so it is tested before
    // every repeat.
    for (uint32_t i = 0; i < n && m_box != nullptr; ++i) {
        applyKey(app, m_box, m_key, m_unicode);
    }
    m_last = t - kRepeatDelay;
}

} // namespace
