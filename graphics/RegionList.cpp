#include "graphics/RegionList.h"

#include <algorithm>

namespace {

// A joined box may cover this share of the smaller box more than the two boxes cover...
constexpr float kJoinSlack = 0.25f;
// ...or this much area (logical units squared), whichever is more. A box costs a renderer that
// draws in software about as much as this many more pixels would: each is cleared, drawn quad by
// quad and copied on its own. So small boxes that meet join, as a moving line's slices do.
constexpr float kJoinArea = 4096.0f;

} // namespace

bool RegionList::meet(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

float RegionList::joinWaste(const Rect& a, const Rect& b) {
    const float overlapWidth = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    const float overlapHeight = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    const float overlap =
        overlapWidth > 0.0f && overlapHeight > 0.0f ? overlapWidth * overlapHeight : 0.0f;
    return areaOf(Rect::bounding(a, b)) - (areaOf(a) + areaOf(b) - overlap);
}

void RegionList::add(const Rect& rect) {
    m_boxes[m_count] = Rect::bounding(rect, rect);
    ++m_count;
    settle(m_count - 1);
    if (m_count > kCapacity) {
        joinCheapestPair();
    }
}

void RegionList::add(const RegionList& other) {
    for (int i = 0; i < other.m_count; ++i) {
        add(other.m_boxes[i]);
    }
}

void RegionList::settle(int i) {
    for (bool joined = true; joined;) {
        joined = false;
        for (int j = 0; j < m_count; ++j) {
            if (j == i || !meet(m_boxes[i], m_boxes[j])) {
                continue;
            }
            // Against the smaller of the two: against both, a large box could take in a small
            // one that sticks out of it, grow, and so take in the next, up a line of them.
            const float smaller = std::min(areaOf(m_boxes[i]), areaOf(m_boxes[j]));
            if (joinWaste(m_boxes[i], m_boxes[j]) > std::max(kJoinSlack * smaller, kJoinArea)) {
                continue;
            }
            m_boxes[i] = Rect::bounding(m_boxes[i], m_boxes[j]);
            remove(j);
            // The list moved down by one behind j.
            if (j < i) {
                --i;
            }
            joined = true;
            break;
        }
    }
}

void RegionList::remove(int i) {
    for (int k = i + 1; k < m_count; ++k) {
        m_boxes[k - 1] = m_boxes[k];
    }
    --m_count;
}

void RegionList::joinCheapestPair() {
    int best = 0;
    int other = 1;
    float bestCost = 0.0f;
    bool found = false;
    for (int i = 0; i < m_count; ++i) {
        for (int j = i + 1; j < m_count; ++j) {
            const float cost = joinWaste(m_boxes[i], m_boxes[j]);
            if (!found || cost < bestCost) {
                found = true;
                bestCost = cost;
                best = i;
                other = j;
            }
        }
    }
    m_boxes[best] = Rect::bounding(m_boxes[best], m_boxes[other]);
    remove(other);
    // The joined box may now reach boxes it did not before.
    settle(best);
}

int RegionList::find(const Rect& rect) const {
    const Rect r = Rect::bounding(rect, rect);
    for (int i = 0; i < m_count; ++i) {
        const Rect& b = m_boxes[i];
        if (b.x1 <= r.x1 && r.x2 <= b.x2 && b.y1 <= r.y1 && r.y2 <= b.y2) {
            return i;
        }
    }
    return -1;
}

Rect RegionList::bounds() const {
    if (m_count == 0) {
        return Rect();
    }
    Rect r = m_boxes[0];
    for (int i = 1; i < m_count; ++i) {
        r = Rect::bounding(r, m_boxes[i]);
    }
    return r;
}

float RegionList::area() const {
    float sum = 0.0f;
    for (int i = 0; i < m_count; ++i) {
        sum += areaOf(m_boxes[i]);
    }
    return sum;
}
