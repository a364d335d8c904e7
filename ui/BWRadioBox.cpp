#include "ui/BWRadioBox.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "ui/RadioBoxGroup.h"

namespace {} // namespace

BWRadioBox::BWRadioBox(RadioBoxGroup* group) : m_group(group) {}

void BWRadioBox::mouseDown(Application* app, int mask) {
    const RefPtr<BWControl> self(this);
    BWControl::mouseDown(app, mask);
    if (!m_checked) {
        m_group->select(this);
        app->requestRedraw();
    }
}

void BWRadioBox::draw(Application* app, Graphics* graphics) {
    graphics->pushMatrix();
    graphics->drawImage(
        app->getTheme()->getImage(m_checked ? kImageRadioChecked : kImageRadioEmpty),
        Vector3(0, 0, 0), 0, kWhite);
    graphics->popMatrix();
}
