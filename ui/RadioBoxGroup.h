#pragma once

// Keeps exactly one of its radio boxes checked. The group holds a reference
// on each box it is given; each box points back at the group without one.

#include <vector>

#include "core/RefCounter.h"
#include "core/RefPtr.h"

class BWRadioBox;

class RadioBoxGroup : public virtual RefCounter {
public:
    RadioBoxGroup() = default;
    ~RadioBoxGroup() override;

    void addBox(BWRadioBox* box);
    // Checks box and unchecks the others. The box's change handlers run
    // twice (first, and again at its place in the list), every other box's
    // once after it has been unchecked.
    void select(BWRadioBox* box);
    // Past the end: the last box; empty group: null.
    BWRadioBox* getBox(unsigned index) const;

private:
    std::vector<RefPtr<BWRadioBox>> m_boxes;
};
