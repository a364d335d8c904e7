#include "frontend/BWPreferenceTab.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {} // namespace

BWPreferenceTab::BWPreferenceTab(const String& caption) : BWTab(caption), m_colour(1, 1, 1, 1) {}

void BWPreferenceTab::mouseEnter(Application* app) {
    app->requestRedraw();
}

void BWPreferenceTab::mouseLeave(Application* app) {
    app->requestRedraw();
}

void BWPreferenceTab::draw(Application* app, Graphics* graphics) {
    bloopRequire(m_font != nullptr, "preference tab drawn without a font");
    Image* image =
        app->getTheme()->getImage(isSelected() ? kImageShortTabFront : kImageShortTabBack);
    graphics->pushMatrix();
    const String label = getLabel();
    const int tw = m_font->getWidth(label);
    const int th = m_font->getHeight(label);
    graphics->drawImage(image, Vector3(0, 0, -1), 0, kWhite);
    graphics->pushMatrix();
    graphics->translate(Vector3(static_cast<float>(image->getWidth() / 2 - tw / 2),
                                static_cast<float>(image->getHeight() / 2 - th / 2), 0));
    graphics->drawText(label, m_font, m_colour, Vector3(0, 0, 0));
    graphics->popMatrix();
    graphics->popMatrix();
}
