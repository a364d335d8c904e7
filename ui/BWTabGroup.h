#pragma once

// Keeps one tab of its list selected. A plain object owned by its creator;
// the tabs are plain pointers.

#include <vector>

#include "core/String.h"
#include "core/Vector3.h"

class BWTab;

class BWTabGroup {
public:
    BWTabGroup() = default;

    // Places the tab and makes this group its group.
    void addTab(BWTab* tab, const Vector3& position);
    // Selects tab first, then deselects every other: newly shown contents
    // hear of it before the old ones are hidden.
    void select(BWTab* tab);
    // Every tab whose label equals name (bytes, case-sensitive) is selected,
    // every other deselected.
    void selectByName(const String& name);

private:
    std::vector<BWTab*> m_tabs;
};
