#include "ui/BWListBoxItem.h"

#include "app/Application.h"
#include "ui/BWListBox.h"

BWListBoxItem::BWListBoxItem(BWListBox* list)
    : m_hoverColour(1, 1, 1, 1), m_selectedColour(1, 1, 1, 1), m_list(list) {}

void BWListBoxItem::setFullSize(float width, float height) {
    m_fullWidth = width;
    m_fullHeight = height;
    setSize(width, height);
}

void BWListBoxItem::setHover(Application* app, bool hover) {
    m_hover = hover;
    app->requestRedraw();
}

void BWListBoxItem::selectInList(Application* app) {
    if (m_list != nullptr) {
        m_list->selectItem(this);
    }
    app->requestRedraw();
}

void BWListBoxItem::mouseEnter(Application* app) {
    BWControl::mouseEnter(app);
    setHover(app, true);
}

void BWListBoxItem::mouseLeave(Application* app) {
    BWControl::mouseLeave(app);
    setHover(app, false);
}

void BWListBoxItem::mouseUp(Application* app, int mask) {
    if (mask == 8 || mask == 16) {
        return;
    }
    BWControl::mouseUp(app, mask);
    selectInList(app);
}

void BWListBoxItem::draw(Application*, Graphics*) {}
