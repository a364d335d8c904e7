#include "shell/RegionRedraws.h"

#include "graphics/FrameSketch.h"
#include "graphics/GLGraphics.h"
#include "graphics/Graphics.h"

namespace {

// Changed boxes covering more of the window than this are drawn as one box of the window.
constexpr float kWholeFrameShare = 0.6f;

} // namespace

RegionRedraws::RegionRedraws(int logicalWidth, int logicalHeight)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight) {}

RegionRedraws::~RegionRedraws() = default;

void RegionRedraws::windowChanged(int pixelWidth, int pixelHeight) {
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_haveSketch = false;
}

bool RegionRedraws::plan(FramePainter& painter, Graphics& renderer, bool changed, bool& whole) {
    // The sketch is a renderer of the same kind, reading the images the real one made: only
    // that renderer's frames can be sketched. Any other draws what changed whole.
    const bool sketchable = dynamic_cast<GLGraphics*>(&renderer) != nullptr;
    if (sketchable && (changed || renderer.hasPictures())) {
        whole = !sketchFrame(painter, renderer) || whole;
    } else {
        whole = whole || changed;
        m_haveSketch = false;
    }
    if (!whole && m_regions.empty()) {
        return false;
    }
    // Boxes over most of the window cost more, drawn one by one, than the window at once.
    const float windowArea =
        static_cast<float>(m_logicalWidth) * static_cast<float>(m_logicalHeight);
    if (!whole && m_regions.area() > kWholeFrameShare * windowArea) {
        m_regions.clear();
        m_regions.add(Rect(0.0f, 0.0f, static_cast<float>(m_logicalWidth),
                           static_cast<float>(m_logicalHeight)));
    }
    invalidatePictureParts(renderer, whole);
    return true;
}

bool RegionRedraws::sketchFrame(FramePainter& painter, Graphics& renderer) {
    const int width = m_pixelWidth > 0 ? m_pixelWidth : m_logicalWidth;
    const int height = m_pixelHeight > 0 ? m_pixelHeight : m_logicalHeight;
    for (std::unique_ptr<FrameSketch>& sketch : m_sketches) {
        if (!sketch) {
            sketch.reset(new FrameSketch(m_logicalWidth, m_logicalHeight));
        }
    }
    if (!m_changes) {
        m_changes.reset(new SketchChanges());
    }
    FrameSketch& now = *m_sketches[m_sketchNow];
    now.begin(width, height);
    painter.paintFrame(&now);
    now.end();
    const bool compared = m_haveSketch;
    if (compared) {
        FrameSketch::compare(now, *m_sketches[1 - m_sketchNow], *m_changes);
        m_regions.add(m_changes->boxes);
    } else {
        m_changes->clear();
        renderer.invalidatePictures();
    }
    m_haveSketch = true;
    m_sketchNow = 1 - m_sketchNow;
    return compared;
}

void RegionRedraws::invalidatePictureParts(Graphics& renderer, bool whole) {
    if (!m_changes) {
        return;
    }
    for (int p = 0; p < m_changes->pictureCount; ++p) {
        const SketchChanges::PictureChange& change = m_changes->pictures[p];
        for (int i = 0; i < change.boxes.size(); ++i) {
            // The part a region frame takes again is the whole box it repaints there, so that
            // the frame that draws it takes it all.
            const int box = whole ? -1 : m_regions.find(change.boxes[i]);
            renderer.invalidatePicture(change.picture, box >= 0 ? m_regions[box] : change.boxes[i]);
        }
    }
    m_changes->clear();
}
