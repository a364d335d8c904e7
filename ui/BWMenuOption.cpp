#include "ui/BWMenuOption.h"

#include <algorithm>

#include "app/Application.h"
#include "graphics/Graphics.h"

namespace {

// Gap between the picture and each marker.
constexpr int kMarkerGap = 10;

} // namespace

BWMenuOption::BWMenuOption(Image* image, Image* hoverImage, Image* marker)
    : m_image(image), m_hoverImage(hoverImage), m_marker(marker) {
    int width = std::max(image->getWidth(), hoverImage->getWidth());
    if (marker != nullptr) {
        width += 2 * marker->getWidth() + 2 * kMarkerGap;
    }
    const int height = std::max(image->getHeight(), hoverImage->getHeight());
    setSize(static_cast<float>(width), static_cast<float>(height));
    setAnchor(Vector3(getWidth() * 0.5f, getHeight() * 0.5f, 0));
}

void BWMenuOption::mouseEnter(Application* app) {
    BWControl::mouseEnter(app);
    if (m_state == 0) {
        m_state = 1;
        app->requestRedraw();
    }
}

void BWMenuOption::mouseLeave(Application* app) {
    BWControl::mouseLeave(app);
    m_state = 0;
    app->requestRedraw();
}

void BWMenuOption::mouseDown(Application* app, int mask) {
    BWControl::mouseDown(app, mask);
    m_state = 2;
    app->requestRedraw();
}

void BWMenuOption::mouseUp(Application* app, int mask) {
    BWControl::mouseUp(app, mask);
    m_state = 1;
    app->requestRedraw();
}

void BWMenuOption::draw(Application*, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    Image* picture = m_state == 1 ? m_hoverImage.get() : m_image.get();
    const Vector3 centre = picture->getCenter();
    graphics->drawImage(picture, centre, 0, white);
    if (m_state == 0 || !m_marker) {
        return;
    }
    const float mw = static_cast<float>(m_marker->getWidth() / 2);
    const float offsets[2] = {-centre.x - mw - kMarkerGap, centre.x + mw + kMarkerGap};
    for (const float dx : offsets) {
        graphics->pushMatrix();
        graphics->translate(Vector3(dx, 0, 0));
        graphics->drawImage(m_marker.get(), m_marker->getCenter(), 0, white);
        graphics->popMatrix();
    }
}
