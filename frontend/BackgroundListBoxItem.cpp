/*
 * Paints one cell of the background grid and keeps the enabled flag that decides whether the
 * overlay goes on top. The setters only store their value, so whoever changes one must ask for a
 * redraw.
 */
#include "frontend/BackgroundListBoxItem.h"

#include "graphics/Graphics.h"

namespace {

constexpr float kThumbSize = 100.0f;

} // namespace

BackgroundListBoxItem::BackgroundListBoxItem(BWListBox* list, Image* thumbnail, const String& path,
                                             bool enabled)
    : BWListBoxItem(list), m_thumbnail(thumbnail), m_path(path), m_enabled(enabled) {
    setFullSize(kThumbSize, kThumbSize);
}

void BackgroundListBoxItem::mouseEnter(Application* app) {
    setHover(app, true);
}

void BackgroundListBoxItem::mouseLeave(Application* app) {
    setHover(app, false);
}

void BackgroundListBoxItem::mouseMove(Application*, int, int) {}

void BackgroundListBoxItem::drawItem(Application*, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    if (m_thumbnail != nullptr) {
        graphics->drawImageScaled(m_thumbnail, Vector3(0, 0, 0), getFullSize(), 0, white);
    }
    // The overlay arrives through its setter and may still be null. It is drawn at its own size,
    // while the thumbnail is stretched to the cell.
    if (m_overlay != nullptr && !m_enabled) {
        graphics->drawImage(m_overlay, Vector3(0, 0, 0), 0, white);
    }
}
