/*
 * Draws the countdown box and asks for its repainting. update sets the pace and requests the
 * region; draw fills the box and records it in m_drawn, which the next update needs to cover what
 * is still on screen. nextBox must reckon the size just as draw does, or the requested region
 * could miss part of the box.
 */
#include "gameview/TimerDisplay.h"

#include "app/Application.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "gameview/PlayTimeLimit.h"
#include "graphics/Graphics.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kMargin = 2;
// Compared with >, so 60000 ms left is still yellow and 59999 is red.
constexpr uint32_t kLastMinuteMs = 59999;
constexpr uint32_t kRedrawEveryMs = 1000;

} // namespace

TimerDisplay::TimerDisplay(Graphics* graphics)
    : m_font(RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kFontSize))) {}

Rect TimerDisplay::nextBox() const {
    const PlayTimeLimit* limit = PlayTimeLimit::instance();
    if (limit == nullptr || !limit->isActive() || !m_font) {
        return Rect();
    }
    const String text = limit->getText();
    return Rect(0.0f, 0.0f, static_cast<float>(m_font->getWidth(text) + 2 * kMargin),
                static_cast<float>(m_font->getHeight(text) + 2 * kMargin));
}

bool TimerDisplay::draw(Application*, Graphics* graphics) {
    const PlayTimeLimit* limit = PlayTimeLimit::instance();
    if (limit == nullptr || !limit->isActive() || !m_font) {
        // Nothing is drawn now, so the next update has no old box to cover.
        m_drawn = Rect();
        return false;
    }
    const String text = limit->getText();
    const int w = m_font->getWidth(text);
    const int h = m_font->getHeight(text);
    const Color& colour = limit->getRemainingMs() > kLastMinuteMs ? kYellow : kRed;
    graphics->fillRect(
        kBlack, Vector3(0.0f, 0.0f, 0.0f),
        Vector3(static_cast<float>(w + 2 * kMargin), static_cast<float>(h + 2 * kMargin), 0.0f));
    graphics->drawText(text, m_font.get(), colour,
                       Vector3(-static_cast<float>(kMargin), -static_cast<float>(kMargin), 0.0f));
    m_drawn =
        Rect(0.0f, 0.0f, static_cast<float>(w + 2 * kMargin), static_cast<float>(h + 2 * kMargin));
    return false;
}

void TimerDisplay::update(Application* app, uint32_t milliseconds) {
    // The mark starts at 0, so the first update with a time above 0 asks at once; after one at
    // 5000 the next comes later than 6000.
    if (milliseconds <= m_nextRedraw) {
        return;
    }
    // What was drawn goes, what comes is drawn: the text may have narrowed.
    app->requestRegionRedraw(Rect::bounding(m_drawn, nextBox()));
    m_nextRedraw = milliseconds + kRedrawEveryMs;
}
