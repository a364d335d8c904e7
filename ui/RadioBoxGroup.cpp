/*
 * Keeps a list of radio boxes and, on select, checks one and unchecks the rest, firing changes as
 * it goes.
 */
#include "ui/RadioBoxGroup.h"

#include "ui/BWRadioBox.h"

RadioBoxGroup::~RadioBoxGroup() = default;

void RadioBoxGroup::addBox(BWRadioBox* box) {
    m_boxes.emplace_back(box);
}

void RadioBoxGroup::select(BWRadioBox* box) {
    const RefPtr<BWRadioBox> chosen(box);
    box->setChecked(true);
    box->fireChange();
    // Walks a copy, since a change handler may alter m_boxes and so invalidate the loop's
    // iterators.
    const std::vector<RefPtr<BWRadioBox>> snapshot = m_boxes;
    for (const RefPtr<BWRadioBox>& b : snapshot) {
        if (b.get() != box) {
            b->setChecked(false);
        }
        b->fireChange();
    }
}

BWRadioBox* RadioBoxGroup::getBox(unsigned index) const {
    if (m_boxes.empty()) {
        return nullptr;
    }
    return index < m_boxes.size() ? m_boxes[index].get() : m_boxes.back().get();
}
