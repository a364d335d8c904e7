#include "graphics/FrameSketch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/Font.h"
#include "graphics/Matrix.h"

namespace {

// A thin turned quad is cut into at most this many boxes along its length.
constexpr int kMaxSlices = 16;
// Text quads reach this far past the font's measures (logical units), a pixel more besides.
constexpr float kTextMargin = 2.0f;

// A 64-bit fingerprint of values, taken eight bytes at a time (a multiply and a shift a word, as
// a fast hash mixes): a frame fingerprints every quad it draws.
class Print {
public:
    template <class T> void add(const T& value) {
        static_assert(sizeof(T) <= sizeof(uint64_t), "one word at a time");
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        mix(word);
    }
    void addFloats(const float* values, int count) {
        int i = 0;
        for (; i + 1 < count; i += 2) {
            uint64_t word = 0;
            std::memcpy(&word, values + i, sizeof(word));
            mix(word);
        }
        if (i < count) {
            add(values[i]);
        }
    }
    void addBytes(const char* bytes, size_t count) {
        size_t i = 0;
        for (; i + sizeof(uint64_t) <= count; i += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, sizeof(word));
            mix(word);
        }
        uint64_t rest = 0;
        std::memcpy(&rest, bytes + i, count - i);
        // The length, so that "a" and "a\0" differ.
        mix(rest ^ (static_cast<uint64_t>(count) << 56));
    }
    uint64_t value() const { return m_hash ^ (m_hash >> 31); }

private:
    void mix(uint64_t word) {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }

    uint64_t m_hash = 14695981039346656037ull;
};

bool noClip(const float* clip) {
    return clip[0] == -1.0f && clip[1] == -1.0f && clip[2] == -1.0f && clip[3] == -1.0f;
}

Rect cut(const Rect& a, const Rect& b) {
    return Rect(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                std::min(a.y2, b.y2));
}

bool isEmpty(const Rect& r) {
    return !(r.x2 > r.x1) || !(r.y2 > r.y1);
}

Rect boundsOf(const Vector3* points, int count) {
    Rect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        r = Rect::bounding(r, Rect(points[i].x, points[i].y, points[i].x, points[i].y));
    }
    return r;
}

} // namespace

void SketchChanges::clear() {
    boxes.clear();
    for (PictureChange& change : pictures) {
        change.picture = 0;
        change.boxes.clear();
    }
    pictureCount = 0;
}

void SketchChanges::addPicture(int32_t picture, const Rect& box) {
    for (int i = 0; i < pictureCount; ++i) {
        if (pictures[i].picture == picture) {
            pictures[i].boxes.add(box);
            return;
        }
    }
    if (pictureCount == kMaxPictures) {
        return;
    }
    pictures[pictureCount].picture = picture;
    pictures[pictureCount].boxes.clear();
    pictures[pictureCount].boxes.add(box);
    ++pictureCount;
}

FrameSketch::FrameSketch(int logicalWidth, int logicalHeight)
    : GLGraphics(String(""), logicalWidth, logicalHeight, false, &m_nullDriver, nullptr) {}

void FrameSketch::begin(int windowWidth, int windowHeight) {
    if (windowWidth != getWindowWidth() || windowHeight != getWindowHeight()) {
        setVideoMode(windowWidth, windowHeight);
    }
    clear();
    loadIdentity();
    clearClipRect();
    m_marks.clear();
    m_captures.clear();
    m_order = 0;
}

void FrameSketch::end() {
    // What comes before a capture in the drawing order (ascending depth, then the order of
    // queueing) and lies over its area is what the picture holds.
    for (const Capture& capture : m_captures) {
        for (Mark& mark : m_marks) {
            const bool before = mark.depth < capture.depth ||
                                (mark.depth == capture.depth && mark.order < capture.order);
            if (mark.picture == 0 && before && RegionList::meet(mark.box, capture.area)) {
                mark.picture = capture.picture;
            }
        }
    }
    std::sort(m_marks.begin(), m_marks.end(), markBefore);
}

bool FrameSketch::markBefore(const Mark& a, const Mark& b) {
    // The picture a mark lies in is part of what it is: the same quad drawn over the picture
    // instead of in it (a resting piece the spider picks up, not yet moved) leaves the picture
    // holding it, and the picture must be taken again there.
    return a.print < b.print || (a.print == b.print && a.picture < b.picture);
}

void FrameSketch::compare(const FrameSketch& now, const FrameSketch& before, SketchChanges& out) {
    out.clear();
    const auto unmatched = [&out](const Mark& mark) {
        out.boxes.add(mark.box);
        if (mark.picture != 0) {
            out.addPicture(mark.picture, mark.box);
        }
    };
    size_t i = 0;
    size_t j = 0;
    while (i < now.m_marks.size() || j < before.m_marks.size()) {
        if (j == before.m_marks.size() ||
            (i < now.m_marks.size() && markBefore(now.m_marks[i], before.m_marks[j]))) {
            unmatched(now.m_marks[i++]);
        } else if (i == now.m_marks.size() || markBefore(before.m_marks[j], now.m_marks[i])) {
            unmatched(before.m_marks[j++]);
        } else {
            ++i;
            ++j;
        }
    }
}

bool FrameSketch::clipRect(const float* clip, Rect& rect) const {
    if (noClip(clip)) {
        return false;
    }
    const float s = getScale();
    rect = Rect(clip[0] * s - s, clip[1] * s - s, clip[2] * s + s, clip[3] * s + s);
    return true;
}

void FrameSketch::queue(const DrawCommand& command) {
    if (std::isnan(command.depth)) {
        return;
    }
    if (command.picture != 0) {
        Capture capture;
        capture.picture = command.picture;
        capture.depth = command.depth;
        capture.order = m_order++;
        if (!clipRect(command.clip, capture.area)) {
            capture.area = Rect(0.0f, 0.0f, static_cast<float>(getLogicalWidth()),
                                static_cast<float>(getLogicalHeight()));
        }
        m_captures.push_back(capture);
        return;
    }
    addQuad(command, 0);
}

void FrameSketch::drawTextLine(const String& line, Font* font, const Color& colour,
                               const Vector3& anchor) {
    if (line.empty() || font == nullptr) {
        return;
    }
    // The font's measures and a margin, in place of the text texture's own quad.
    const float margin = kTextMargin + getScale();
    DrawCommand command;
    command.depth = transformPoint(getCurrentMatrix(), anchor).z;
    command.quad[0] = -anchor.x - margin;
    command.quad[1] = -anchor.y - margin;
    command.quad[2] = static_cast<float>(font->getWidth(line)) - anchor.x + margin;
    command.quad[3] = static_cast<float>(font->getHeight(line)) - anchor.y + margin;
    std::memcpy(command.matrix, getCurrentMatrix(), sizeof(command.matrix));
    command.colour[0] = colour.r;
    command.colour[1] = colour.g;
    command.colour[2] = colour.b;
    command.colour[3] = colour.a;
    std::memcpy(command.clip, getClipRect(), sizeof(command.clip));
    if (std::isnan(command.depth)) {
        return;
    }
    Print salt;
    salt.addBytes(line.c_str(), line.length());
    salt.add(font);
    addQuad(command, salt.value());
}

void FrameSketch::addQuad(const DrawCommand& command, uint64_t salt) {
    const float* const q = command.quad;
    const Vector3 corners[4] = {transformPoint(command.matrix, Vector3(q[0], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[3], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[0], q[3], 0.0f))};
    Print print;
    print.add(command.texture);
    print.addFloats(command.texRect, 4);
    print.addFloats(command.quad, 4);
    print.addFloats(command.matrix, 16);
    print.addFloats(command.colour, 4);
    print.addFloats(command.clip, 4);
    print.add(command.depth);
    print.add(salt);

    Rect clip;
    const bool clipped = clipRect(command.clip, clip);
    const Rect bounds = boundsOf(corners, 4);
    // The quad's own area against its box's: a thin turned quad is cut along its length.
    const float ax = corners[1].x - corners[0].x;
    const float ay = corners[1].y - corners[0].y;
    const float bx = corners[3].x - corners[0].x;
    const float by = corners[3].y - corners[0].y;
    const float own = std::fabs(ax * by - ay * bx);
    const float boxed = RegionList::areaOf(bounds);
    int slices = 1;
    if (own > 0.0f && boxed > 2.0f * own) {
        slices = std::min(kMaxSlices, static_cast<int>(std::ceil(boxed / own)));
    }
    if (slices == 1) {
        // A quad of no area, or clipped away whole, draws nothing.
        const Rect box = clipped ? cut(bounds, clip) : bounds;
        if (!isEmpty(box)) {
            addMark(print.value(), box, command.depth);
        }
        return;
    }
    // Along the longer pair of edges: a is the corner-0-to-1 edge, b the corner-0-to-3 edge.
    const bool alongA = ax * ax + ay * ay >= bx * bx + by * by;
    const Vector3 length = alongA ? corners[1] - corners[0] : corners[3] - corners[0];
    const Vector3 across = alongA ? corners[3] - corners[0] : corners[1] - corners[0];
    for (int i = 0; i < slices; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(slices);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(slices);
        const Vector3 start = corners[0] + length * t0;
        const Vector3 end = corners[0] + length * t1;
        const Vector3 slice[4] = {start, end, end + across, start + across};
        const Rect sliceBox = boundsOf(slice, 4);
        const Rect box = clipped ? cut(sliceBox, clip) : sliceBox;
        if (isEmpty(box)) {
            continue;
        }
        Print piece = print;
        piece.add(i);
        addMark(piece.value(), box, command.depth);
    }
}

void FrameSketch::addMark(uint64_t print, const Rect& box, float depth) {
    Mark mark;
    mark.print = print;
    mark.box = box;
    mark.depth = depth;
    mark.order = m_order++;
    m_marks.push_back(mark);
}
