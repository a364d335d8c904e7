/*
 * Arranges rows in a grid and scrolls them, while the parent panel holds them as controls. Each
 * row has a home position, the place of its full rectangle at the current scroll. layout sets the
 * homes, scrollToFraction shifts them, and both then call clip to derive the row's control
 * rectangle. draw works from the homes and full sizes instead, and leaves the cutting to the clip
 * rectangle. Rows join hidden, so a layout must follow before they can be seen.
 */
#include "ui/BWListBox.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "graphics/Rect.h"
#include "ui/BWListBoxItem.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollbar.h"

namespace {

// Rows are drawn half a depth unit in front of the list's own depth.
constexpr float kRowDepth = 0.5f;
constexpr double kStepShare = 0.2;

} // namespace

BWListBox::BWListBox(Application* app, BWPanel* parent, const Vector3& position, float width,
                     float height)
    : Scrollable(app, position, width, height), m_parent(parent) {
    setPosition(position);
}

BWListBox::~BWListBox() {
    disableWheel();
    // The bar and the rows can outlive the list, so both must drop their pointers to it here.
    if (m_bar != nullptr) {
        m_bar->setTarget(nullptr);
    }
    for (const RefPtr<BWListBoxItem>& item : m_items) {
        item->detachList();
    }
}

void BWListBox::updateContentHeight() {
    if (m_items.empty()) {
        m_contentHeight = 0.0f;
        return;
    }
    // The column count starts at 0, so it is raised to 1 before the division. The line count
    // rounds up: 7 rows in 3 columns make 3 lines, and with a first row 40 high and a spacing of
    // 50 the content is 40 + 2 * 50 = 140 high. The first row's height stands for all of them.
    const int columns = std::max(1, m_columns);
    const int n = static_cast<int>(m_items.size());
    const int lines = (n + columns - 1) / columns;
    m_contentHeight =
        m_items.front()->getFullSize().y + static_cast<float>(lines - 1) * m_rowSpacing.y;
}

void BWListBox::addItem(BWListBoxItem* item) {
    m_items.emplace_back(item);
    ++m_itemCount;
    updateContentHeight();
    m_parent->addControl(item);
    item->setVisible(false);
}

void BWListBox::removeItem(BWListBoxItem* item) {
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end()) {
        return;
    }
    // Keeps the row alive until the panel has removed it, as the list's own reference goes first.
    // The remaining rows do not close the gap until the next layout.
    const RefPtr<BWListBoxItem> keep(item);
    --m_itemCount;
    // The selection is a plain pointer without a reference, so it must not outlast the row's place
    // in the list.
    if (m_selected == item) {
        m_selected = nullptr;
    }
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
    updateContentHeight();
    m_parent->removeControl(item);
}

void BWListBox::clip(BWListBoxItem* item) const {
    const Vector3 full = item->getFullSize();
    const Vector3& home = item->getHomePosition();
    const float top = m_viewportPosition.y;
    const float bottom = top + m_viewportHeight;
    // With a viewport from 100 to 300 and rows 40 high, a home of 80 gives a rectangle at 100 with
    // height 20, and a home of 290 gives height 10. A row wholly outside comes out with a height
    // of zero or less.
    if (home.y < top) {
        item->setPosition(Vector3(home.x, top, 1));
        item->setSize(full.x, home.y + full.y - top);
    } else if (home.y + full.y < bottom) {
        item->setPosition(home);
        item->setSize(full.x, full.y);
    } else {
        item->setPosition(home);
        item->setSize(full.x, bottom - home.y);
    }
}

void BWListBox::layout() {
    // Reset before the test for an empty list, so that a list without rows also ends up
    // unscrolled.
    m_scrollOffset = Vector3(0, 0, 0);
    if (m_items.empty()) {
        return;
    }
    m_minimumOffset = Vector3(0, 0, 0);
    const Vector3& p = getPosition();
    int column = 0;
    int row = 0;
    for (const RefPtr<BWListBoxItem>& item : m_items) {
        item->setVisible(true);
        const Vector3 home(p.x + static_cast<float>(column) * m_columnSpacing.x,
                           p.y + static_cast<float>(row) * m_rowSpacing.y, 1);
        item->setHomePosition(home);
        item->setPosition(home);
        // Reads the home position, so it must follow setHomePosition.
        clip(item.get());
        ++column;
        // A column count of 0 or 1 wraps after every row, which gives a single column.
        if (column >= m_columns) {
            column = 0;
            ++row;
        }
    }
    const float h1 = m_items.front()->getHeight();
    m_maximumOffset = Vector3(0, static_cast<float>(row) * h1 + m_rowSpacing.y, 0);
}

void BWListBox::layoutIfShown() {
    if (isVisible()) {
        layout();
    } else {
        hideAllItems();
    }
}

void BWListBox::hideAllItems() {
    for (const RefPtr<BWListBoxItem>& item : m_items) {
        item->setVisible(false);
    }
}

void BWListBox::selectItem(BWListBoxItem* item) {
    // The old row is cleared before the new one is set, so choosing the selected row again leaves
    // it selected. Null just clears the selection.
    if (m_selected != nullptr) {
        m_selected->setSelected(false);
    }
    m_selected = item;
    if (item != nullptr) {
        item->setSelected(true);
    }
}

void BWListBox::fireChange() {
    if (isVisible()) {
        if (m_bar != nullptr) {
            enableWheel();
            m_bar->resetPosition();
        }
        // Runs after the bar's reset, so the rows end at their unscrolled places whatever that
        // reset did to them.
        layout();
    } else {
        disableWheel();
        hideAllItems();
    }
}

void BWListBox::setStep(int sign) {
    if (m_items.empty()) {
        return;
    }
    // One step is a fifth of the first row's full height, cut to a whole number: a height of 64
    // gives 12 or -12 by sign, and a height below 5 gives 0.
    m_step =
        static_cast<int>(static_cast<double>(m_items.front()->getFullSize().y) * kStepShare * sign);
}

void BWListBox::scrollToFraction(float fraction) {
    const float f = std::min(1.0f, std::max(0.0f, fraction));
    const float range = m_maximumOffset.y - m_minimumOffset.y;
    m_scrollOffset.y = range * f;
    if (m_items.empty()) {
        return;
    }
    // The rows move over the hidden part of the content only, so the ball at
    // the bottom shows the last row at the bottom of the viewport. The shift
    // is measured from where the first row lies now, so truncation never
    // piles up over many small steps and every row stays reachable.
    const float hidden = std::max(0.0f, m_contentHeight - m_viewportHeight);
    // layout puts the first row exactly at the list's position, so this difference is the distance
    // scrolled so far. With 500 of content in a viewport of 200, 300 is hidden; a fraction of 0.5
    // wants 150, and if 100 is already moved the rows shift by 50.
    const float moved = getPosition().y - m_items.front()->getHomePosition().y;
    const float wanted = static_cast<float>(static_cast<int>(f * hidden));
    const float shift = wanted - moved;
    for (const RefPtr<BWListBoxItem>& item : m_items) {
        Vector3 home = item->getHomePosition();
        home.y -= shift;
        item->setHomePosition(home);
        clip(item.get());
    }
}

void BWListBox::draw(Application* app, Graphics* graphics) {
    // The clip rectangle is relative to the list's origin, whereas the viewport position used
    // below is in panel units.
    graphics->setClipRectTransformed(Rect(0, 0, m_viewportWidth, m_viewportHeight));
    const Vector3& p = getPosition();
    const Vector3& vp = m_viewportPosition;
    // Iterates over a copy with its own references, so a row that changes the list while drawing
    // does not disturb the loop.
    const std::vector<RefPtr<BWListBoxItem>> rows = m_items;
    for (const RefPtr<BWListBoxItem>& item : rows) {
        const Vector3& home = item->getHomePosition();
        const Vector3 full = item->getFullSize();
        graphics->pushMatrix();
        // The origin is already at the list's position, so that position is subtracted from the
        // row's home.
        graphics->translate(Vector3(home.x - p.x, home.y - p.y, kRowDepth));
        // Tests the full rectangle, so a partly scrolled row is still drawn from its true top and
        // cut by the clip rectangle.
        const bool touches = home.x + full.x >= vp.x && vp.x + m_viewportWidth >= home.x &&
                             home.y + full.y >= vp.y && vp.y + m_viewportHeight >= home.y;
        if (item->isVisible() && touches) {
            item->drawItem(app, graphics);
        }
        graphics->popMatrix();
    }
    // Without this, whatever is drawn after the list would be cut to its viewport too.
    graphics->clearClipRect();
}
