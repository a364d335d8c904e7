#pragma once

// How a frame that need not be whole is drawn: the boxes asked for
// (Application::requestRegionRedraw), and the changed redraws, where the
// frame is first drawn on a FrameSketch whose marks against those of the
// frame before give the boxes where the picture can differ. Kept pictures
// are told which of their parts a frame must take again. A frame drawn
// without a sketch leaves no sketch to compare with, and neither does a
// new window: the next changed redraw is a whole one.
//
// Logical units throughout, in a picture of the application's logical size;
// the window's pixels size the sketch. One exists per application, owned by
// it; the renderer and the painter are passed in and not kept.

#include <memory>

#include "graphics/RegionList.h"

class FrameSketch;
class Graphics;
struct SketchChanges;

// What draws one frame's picture on a renderer: the real one or a sketch.
class FramePainter {
public:
    virtual void paintFrame(Graphics* target) = 0;

protected:
    ~FramePainter() = default;
};

class RegionRedraws {
public:
    RegionRedraws(int logicalWidth, int logicalHeight);
    ~RegionRedraws();

    RegionRedraws(const RegionRedraws&) = delete;
    RegionRedraws& operator=(const RegionRedraws&) = delete;

    // The boxes this frame repaints; requests add to them.
    RegionList& regions() { return m_regions; }
    // The renderer set a window of that many pixels: the last sketch was of
    // another one.
    void windowChanged(int pixelWidth, int pixelHeight);

    // Readies this frame on renderer: sketched when changed is asked for or
    // the renderer keeps pictures, boxes over most of the picture made one,
    // kept pictures told what they lose. whole says a whole picture is
    // wanted, and comes back true when the frame must be one. False when
    // nothing differs from what the window shows.
    bool plan(FramePainter& painter, Graphics& renderer, bool changed, bool& whole);

private:
    // Sketches the frame and adds the boxes that changed to the regions;
    // false when there was no sketch of the last frame to compare with.
    bool sketchFrame(FramePainter& painter, Graphics& renderer);
    // Tells kept pictures which of their parts this frame must take again.
    void invalidatePictureParts(Graphics& renderer, bool whole);

    const int m_logicalWidth;
    const int m_logicalHeight;
    // The window in pixels, as the renderer last set it.
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    RegionList m_regions;
    // The sketches of this frame and the last; m_haveSketch says the last
    // drawn frame was sketched, on the window of the same size.
    std::unique_ptr<FrameSketch> m_sketches[2];
    int m_sketchNow = 0;
    bool m_haveSketch = false;
    std::unique_ptr<SketchChanges> m_changes;
};
