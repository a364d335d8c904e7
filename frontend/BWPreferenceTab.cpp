/*
 * Paints a preferences tab in two layers: the front or back picture at the tab's origin, then the
 * caption moved to its place by a nested matrix. The pointer entering or leaving changes no state
 * here and only asks for a redraw.
 */
#include "frontend/BWPreferenceTab.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/TextLine.h"

namespace {} // namespace

BWPreferenceTab::BWPreferenceTab(const String& caption) : BWTab(caption), m_colour(1, 1, 1, 1) {}

void BWPreferenceTab::mouseEnter(Application* app) {
    app->requestRedraw();
}

void BWPreferenceTab::mouseLeave(Application* app) {
    app->requestRedraw();
}

void BWPreferenceTab::draw(Application* app, Graphics* graphics) {
    // setFont() must have been called by now, since the measuring below uses the font.
    bloopRequire(m_font != nullptr, "preference tab drawn without a font");
    Image* image =
        app->getTheme()->getImage(isSelected() ? kImageShortTabFront : kImageShortTabBack);
    graphics->pushMatrix();
    const String label = getLabel();
    const int tw = m_font->getWidth(label);
    // Centred by the letters every caption has: a caption with a descender
    // ("Bloops", "Background") would otherwise sit higher than the others.
    const int th = TextLine::tallHeight(m_font);
    const int drop = TextLine::dropOf(m_font, label);
    graphics->drawImage(image, Vector3(0, 0, -1), 0, kWhite);
    graphics->pushMatrix();
    // Halves are whole units: a picture 100 wide with a caption 41 wide gives x = 50 - 20 = 30.
    // The drop moves the caption down by what its descenders would raise it.
    graphics->translate(Vector3(static_cast<float>(image->getWidth() / 2 - tw / 2),
                                static_cast<float>(image->getHeight() / 2 - th / 2 + drop), 0));
    graphics->drawText(label, m_font, m_colour, Vector3(0, 0, 0));
    graphics->popMatrix();
    graphics->popMatrix();
}
