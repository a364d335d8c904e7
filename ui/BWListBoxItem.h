#pragma once

// A row of a list box. It has a home position, where it lies in the scrolled
// content, and a control rectangle, which is the home rectangle cut to the
// list's viewport (the part the panel may hit). drawItem paints the row in its
// own coordinates, origin at the home position, under the list's clip.
// A release on the row selects it; its click is where a page reacts.

#include "core/Color.h"
#include "core/Vector3.h"
#include "ui/BWControl.h"

class BWListBox;

class BWListBoxItem : public BWControl {
public:
    explicit BWListBoxItem(BWListBox* list);
    ~BWListBoxItem() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    // Any button but the wheel: the handlers' mouseUp, then the row is selected.
    void mouseUp(Application* app, int mask) override;
    // The list draws its rows; the panel's pass draws nothing.
    void draw(Application* app, Graphics* graphics) override;
    virtual void drawItem(Application* app, Graphics* graphics) = 0;

    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hover; }
    void setHoverColor(const Color& colour) { m_hoverColour = colour; }
    void setSelectedColor(const Color& colour) { m_selectedColour = colour; }
    Vector3 getFullSize() const { return Vector3(m_fullWidth, m_fullHeight, 0); }
    const Vector3& getHomePosition() const { return m_homePosition; }
    void setHomePosition(const Vector3& position) { m_homePosition = position; }
    // The list calls this when it goes.
    void detachList() { m_list = nullptr; }

protected:
    // Sets both the full size and the control size.
    void setFullSize(float width, float height);
    void setHover(Application* app, bool hover);
    void selectInList(Application* app);
    const Color& getHoverColor() const { return m_hoverColour; }
    const Color& getSelectedColor() const { return m_selectedColour; }

private:
    bool m_selected = false;
    float m_fullWidth = 0.0f;
    float m_fullHeight = 0.0f;
    Vector3 m_homePosition;
    Color m_hoverColour;
    Color m_selectedColour;
    bool m_hover = false;
    BWListBox* m_list;
};
