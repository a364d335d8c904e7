/*
 * Turns elapsed time into a scroll position and paints it. update() reduces the milliseconds to a
 * time within one cycle and asks for a redraw; draw() turns that time into the first line's y,
 * steps down by the pitch for the others and has drawLine() fade them through alphaAt(). A key or
 * button release goes back to the dialog's hide().
 */
#include "frontend/AboutDialogHandler.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "frontend/AboutDialog.h"
#include "frontend/AboutLines.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Rect.h"

namespace {

const Vector3 kFrameCorner(70, 50, 0);
const Vector3 kFrameSize(700, 500, 0);
const Rect kScrollArea(100, 130, 700, 500);
constexpr float kCentreX = 400;
// Lines are skipped once they lie wholly above the area or below its bottom
// band.
constexpr float kLastVisibleY = 400;
constexpr float kLineShadow = 2;
constexpr float kTitleShadow = 3;
// The title's bottom lies 30 units above the scroll area.
constexpr float kTitleBottom = 100;
const char* const kTitle = "About Bloopland";

// Where a line centred on the box starts, rounded as the renderer centres.
float leftOfCentred(Font* font, const String& text) {
    return kCentreX - static_cast<float>(font->getWidth(text) / 2);
}

} // namespace

AboutDialogHandler::AboutDialogHandler(AboutDialog* dialog)
    : m_dialog(dialog), m_cycleLength(cycleLength(dialog->getLineCount())) {}

uint32_t AboutDialogHandler::cycleLength(int32_t lineCount) {
    // The first line starts 370 units down and the last of 17 lies 480 below it, so after 880
    // units of travel it ends at -30, one pitch above the top.
    const float seconds =
        (static_cast<float>(lineCount) * kLinePitch + kScrollHeight) / kScrollSpeed;
    return static_cast<uint32_t>(seconds * 1000.0f);
}

float AboutDialogHandler::alphaAt(float y, float h) {
    if (y < kFadeBand) {
        return y / kFadeBand;
    }
    // With h = 20 the fade starts at y = 320, still at 1, and reaches 0 at y = 350, where the
    // line's bottom meets the area's.
    if (y > kScrollHeight - kFadeBand - h) {
        return (kScrollHeight - y - h) / kFadeBand;
    }
    return 1.0f;
}

bool AboutDialogHandler::draw(Application* app, Graphics* graphics) {
    graphics->drawImageScaled(app->getTheme()->getImage(kImageDialogBackdrop), -kFrameCorner,
                              kFrameSize, 0, kWhite);
    graphics->setClipRectTransformed(kScrollArea);
    // At 5500 ms the lines have risen 220 units, so base is 370 - 220 = 150.
    const float base = kScrollHeight - static_cast<float>(m_scrollTime) / 1000.0f * kScrollSpeed;
    for (int32_t i = 0; i < m_dialog->getLineCount() && i < kAboutLineTableSize; ++i) {
        const String& line = aboutLines[i];
        const float y = base + kLinePitch * static_cast<float>(i);
        if (line.empty() || y < -kLinePitch || y > kLastVisibleY) {
            continue;
        }
        drawLine(graphics, line, y);
    }
    // The title ends at y = 100, above the area's top of 130, and would be cut away under this
    // clip.
    graphics->clearClipRect();

    Font* const font = m_dialog->getTitleFont();
    const Vector3 title(leftOfCentred(font, kTitle),
                        kTitleBottom - static_cast<float>(font->getHeight(kTitle)), 0);
    graphics->drawText(kTitle, font, kBlack, -title - Vector3(kTitleShadow, kTitleShadow, 0));
    graphics->drawText(kTitle, font, kYellow, -title);
    return false;
}

void AboutDialogHandler::drawLine(Graphics* graphics, const String& line, float y) {
    Font* const font = m_dialog->getTextFont();
    const float alpha = alphaAt(y, static_cast<float>(font->getHeight(line)));
    const Vector3 at(leftOfCentred(font, line), kScrollArea.y1 + y, 0);
    // Positions go in negated, so subtracting the shadow after the negation moves the black copy 2
    // units right and down.
    graphics->drawText(line, font, Color(0, 0, 0, alpha),
                       -at - Vector3(kLineShadow, kLineShadow, 0));
    graphics->drawText(line, font, Color(1, 1, 1, alpha), -at);
}

bool AboutDialogHandler::keyUp(Application*, int, char, int) {
    m_dialog->hide();
    return true;
}

bool AboutDialogHandler::mouseUp(Application*, int, int) {
    m_dialog->hide();
    return true;
}

void AboutDialogHandler::update(Application* app, uint32_t milliseconds) {
    // At 23500 ms in a 22000 ms cycle the time is 1500; the test keeps the modulo from dividing by
    // zero.
    m_scrollTime = m_cycleLength > 0 ? milliseconds % m_cycleLength : 0;
    app->requestRegionRedraw(kScrollArea);
}
