#pragma once

#include "graphics/Rect.h"

// The short list of boxes one frame repaints, in logical units, each box never reversed. A
// rectangle added joins a box it meets when the box holding both covers little more than the
// two do: a quarter of the smaller one's area, or a box's worth of drawing cost, at most. So
// touching cells in a row join, and so do the slices of a moving line; a thin line beside a wide
// box does not, nor does a wide box take in, one by one, a line of small boxes that each stick
// out of it. The joined box then joins those it so meets in turn. Boxes may overlap otherwise; a
// renderer draws each box whole. When the list would grow past its capacity, the two boxes whose
// joined box adds the least area are joined first. Every rectangle ever added lies inside one
// box of the list. A plain value; nothing in it allocates.
class RegionList {
public:
    static constexpr int kCapacity = 12;

    void clear() { m_count = 0; }
    // A reversed rectangle is taken corner to corner; one of no area still counts (it may join a
    // neighbour), and covers nothing.
    void add(const Rect& rect);
    // Adds every box of other.
    void add(const RegionList& other);

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // i in 0 .. size() - 1.
    const Rect& operator[](int i) const { return m_boxes[i]; }
    // The index of a box that holds rect wholly, or -1.
    int find(const Rect& rect) const;
    // The smallest rectangle holding every box; (0, 0, 0, 0) when empty.
    Rect bounds() const;
    // The boxes' areas summed (an overlap counts twice, as a renderer draws it twice).
    float area() const;

    static bool meet(const Rect& a, const Rect& b);
    static float areaOf(const Rect& r) { return (r.x2 - r.x1) * (r.y2 - r.y1); }
    // What the box holding both covers beyond what the two cover.
    static float joinWaste(const Rect& a, const Rect& b);

private:
    // Joins box i with every box it meets, again and again, until none meets it.
    void settle(int i);
    void remove(int i);
    void joinCheapestPair();

    Rect m_boxes[kCapacity + 1];
    int m_count = 0;
};
