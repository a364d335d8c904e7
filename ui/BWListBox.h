#pragma once

// The kit's scrolling list: rows laid out in a grid inside a fixed viewport,
// drawn clipped to it and scrolled by a bound scroll bar. The rows are
// ordinary controls of the parent panel, which hit-tests them; after every
// layout or scroll each row's control rectangle is cut to the part that lies
// in the viewport. The list itself keeps a size of 0 x 0, so the panel only
// draws it. Position and viewport are in the panel's units.
//
// The list holds a reference to each of its rows (the panel holds them too);
// each row points back at the list, and the list clears those pointers when
// it goes. The parent panel is not owned.

#include <vector>

#include "core/RefPtr.h"
#include "ui/BWControl.h"
#include "ui/Scrollable.h"

class BWListBoxItem;
class BWPanel;

class BWListBox : public BWControl, public Scrollable {
public:
    BWListBox(Application* app, BWPanel* parent, const Vector3& position, float width,
              float height);
    ~BWListBox() override;

    // Shown: wheel on (with a bar), ball to the top, rows laid out; hidden:
    // wheel off, rows hidden. The handlers are not told.
    void fireChange() override;
    void draw(Application* app, Graphics* graphics) override;
    void setStep(int sign) override;
    Vector3 getScrollOffset() override { return m_scrollOffset; }
    // The list moves by the fraction of its hidden part.
    void scrollToFraction(float fraction) override;

    void setRowSpacing(const Vector3& spacing) { m_rowSpacing = spacing; }
    void setColumnSpacing(const Vector3& spacing) { m_columnSpacing = spacing; }
    void setColumns(int columns) { m_columns = columns; }
    // Stored only; the viewport decides what shows.
    void setVisibleRows(int rows) { m_visibleRows = rows; }

    // Hidden until the next layout.
    void addItem(BWListBoxItem* item);
    // A row that is not in the list is left alone.
    void removeItem(BWListBoxItem* item);
    // Places every row unscrolled and resets the scroll offset.
    void layout();
    // layout() while the list is shown; a hidden list keeps its rows hidden (out of the
    // panel's reach) until it is shown again.
    void layoutIfShown();
    void hideAllItems();
    void selectItem(BWListBoxItem* item);
    BWListBoxItem* getSelectedItem() const { return m_selected; }
    int getItemCount() const { return m_itemCount; }
    const std::vector<RefPtr<BWListBoxItem>>& getItems() const { return m_items; }

private:
    void updateContentHeight();
    void clip(BWListBoxItem* item) const;

    std::vector<RefPtr<BWListBoxItem>> m_items;
    Vector3 m_rowSpacing;
    Vector3 m_columnSpacing;
    Vector3 m_scrollOffset;
    int m_itemCount = 0;
    int m_columns = 0;
    int m_visibleRows = 0;
    BWListBoxItem* m_selected = nullptr;
    BWPanel* m_parent;
};
