/*
 * Cuts an image into a grid using fractions of its sides, worked out once when the sprite is
 * built, so frame rectangles and centres need no image; only the pixel size asks the image itself.
 */
#include "graphics/Sprite.h"

#include "core/Precondition.h"
#include "graphics/Image.h"

Sprite::Sprite(Image* image, int frameCount, int rows, int columns)
    : m_image(image), m_frameCount(frameCount), m_rows(rows), m_columns(columns) {
    // Both are divisors below; a zero would leave every frame rectangle meaningless.
    if (rows < 1 || columns < 1) {
        preconditionFailed("sprite grid needs at least one row and one column");
    }
    // A null image is accepted and simply not counted; the destructor makes the same test, so each
    // addRef meets one release.
    if (m_image != nullptr) {
        m_image->addRef();
    }
    m_frameWidth = 1.0f / static_cast<float>(columns);
    m_frameHeight = 1.0f / static_cast<float>(rows);
}

Sprite::~Sprite() {
    if (m_image != nullptr) {
        m_image->release();
    }
}

Rect Sprite::getFrameRect(int frame) const {
    if (frame < 0 || frame >= m_frameCount) {
        preconditionFailed("sprite frame out of range");
    }
    // With 2 rows and 4 columns, frame 5 is row 1, column 1: left 0.25, top 0.5, right 0.5, bottom
    // 1.
    const int row = frame / m_columns;
    const int column = frame % m_columns;
    const float left = static_cast<float>(column) * m_frameWidth;
    const float top = static_cast<float>(row) * m_frameHeight;
    return Rect(left, top, left + m_frameWidth, top + m_frameHeight);
}

Vector3 Sprite::getFrameCenter() const {
    return Vector3(m_frameWidth * 0.5f, m_frameHeight * 0.5f, 0.0f);
}

// Needs a non-null image; 100 pixels across 3 columns give a width of 33.
void Sprite::getFrameSize(float& width, float& height) const {
    width = static_cast<float>(m_image->getWidth() / m_columns);
    height = static_cast<float>(m_image->getHeight() / m_rows);
}
