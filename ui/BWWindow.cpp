/*
 * Shows a single picture, or nothing until setImage has given it one.
 */
#include "ui/BWWindow.h"

#include "core/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

BWWindow::BWWindow(const Vector3& position) {
    setPosition(position);
    setSize(0, 0);
}

BWWindow::BWWindow(const Vector3& position, float width, float height) {
    setPosition(position);
    setSize(width, height);
}

void BWWindow::setImage(Image* image) {
    m_image = image;
    // Reads the size at once, so the image must not be null; any size set before is replaced.
    setSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
}

void BWWindow::draw(Application*, Graphics* graphics) {
    if (m_image != nullptr) {
        graphics->drawImage(m_image, Vector3(0, 0, 0), 0, kWhite);
    }
}
