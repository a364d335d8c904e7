#pragma once

// A tab of a tab group: it owns a set of content controls that are shown
// while it is selected and hidden otherwise. A click selects it in its group.
// Contents are plain pointers (the panel holds them); panel and group are not
// owned. Only subclasses draw something.

#include <vector>

#include "core/String.h"
#include "ui/BWControl.h"

class BWPanel;
class BWTabGroup;

class BWTab : public BWControl {
public:
    BWTab() = default;
    explicit BWTab(const String& label) : m_label(label) {}
    ~BWTab() override = default;

    void click(Application* app, int mask) override;
    void draw(Application* app, Graphics* graphics) override;

    void setPanel(BWPanel* panel) { m_panel = panel; }
    void setGroup(BWTabGroup* group) { m_group = group; }
    String getLabel() const { return m_label; }
    bool isSelected() const { return m_selected; }

    // Hidden until the tab is selected; added through the panel's virtual
    // addControl. The panel must be set first.
    void addContent(BWControl* control);
    // Also removes it from the panel when it is not one of the contents.
    void removeContent(BWControl* control);
    // Shows (or hides) the contents in the order added, each told by its
    // change event, then the tab's own change. Runs in either state.
    void select();
    void deselect();

private:
    void setShown(bool shown);

    std::vector<BWControl*> m_contents;
    BWPanel* m_panel = nullptr;
    bool m_selected = false;
    BWTabGroup* m_group = nullptr;
    String m_label;
};
