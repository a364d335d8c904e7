#pragma once

// A frame drawn for nobody. A renderer over a driver that draws nothing takes every command a
// frame would queue and notes, for each, the logical box its pixels can lie in (cut to its clip)
// and a fingerprint of everything that decides those pixels: what it shows (the texture and its
// part, or the text and its font), where (its corners through the matrix, its depth), in what
// colour and under which clip. Comparing the sketch of a frame with the sketch of the frame drawn
// before it gives the boxes where the two pictures can differ; only those need drawing. The order
// of two marks is not compared: a frame's quads keep their order from one frame to the next.
//
// Kept pictures: a capture (Graphics::capturePicture) is noted with its area. A mark that comes
// before it in the frame's drawing order and lies over its area is part of what the picture
// holds, so a change of it, or the same mark moving into or out of the picture, means the
// picture must be taken again there.
//
// A thin turned quad (the aiming line, a turned barrel) is noted as several boxes along its
// length, so that the boxes hug it. Text is noted from its font's measures, two units and a pixel
// more all round, since a text quad's own size is known only once its texture is made; no text
// texture is made for a sketch.
//
// Logical units throughout, in the window set by begin(). Main thread only; keeps its room from
// frame to frame.

#include <cstdint>
#include <vector>

#include "graphics/GLGraphics.h"
#include "graphics/NullRenderDriver.h"
#include "graphics/RegionList.h"

// Where two sketched frames differ, all in all and for each kept picture.
struct SketchChanges {
    static constexpr int kMaxPictures = 4;
    struct PictureChange {
        int32_t picture = 0;
        RegionList boxes;
    };

    RegionList boxes;
    PictureChange pictures[kMaxPictures];
    int pictureCount = 0;

    void clear();
    // A picture past the first kMaxPictures is dropped: no renderer keeps that many.
    void addPicture(int32_t picture, const Rect& box);
};

namespace sketchdetail {
// Built before the renderer that uses it.
struct DriverHolder {
    NullRenderDriver m_nullDriver;
};
} // namespace sketchdetail

class FrameSketch : private sketchdetail::DriverHolder, public GLGraphics {
public:
    FrameSketch(int logicalWidth, int logicalHeight);

    // Starts a new frame in a window of that many pixels, with the identity matrix and no clip;
    // the frame is drawn on this renderer.
    void begin(int windowWidth, int windowHeight);
    // Ends the frame: its marks are sorted and those of pictures found.
    void end();

    // Every box where now and before can differ: the boxes of the marks one of them has and the
    // other has not, with the boxes of pictures' marks again for their pictures.
    static void compare(const FrameSketch& now, const FrameSketch& before, SketchChanges& out);

    // Marks of the last frame (a thin quad counts once for each of its boxes).
    size_t getMarkCount() const { return m_marks.size(); }
    // The box of mark i in fingerprint order (for tests).
    const Rect& getMarkBox(size_t i) const { return m_marks[i].box; }

protected:
    void queue(const DrawCommand& command) override;
    void drawTextLine(const String& line, Font* font, const Color& colour,
                      const Vector3& anchor) override;

private:
    struct Mark {
        uint64_t print = 0;
        Rect box;
        float depth = 0.0f;
        uint32_t order = 0;
        int32_t picture = 0;
    };
    struct Capture {
        int32_t picture = 0;
        Rect area;
        float depth = 0.0f;
        uint32_t order = 0;
    };

    // The order marks are sorted and compared in: by fingerprint, then by picture.
    static bool markBefore(const Mark& a, const Mark& b);
    void addQuad(const DrawCommand& command, uint64_t salt);
    void addMark(uint64_t print, const Rect& box, float depth);
    // The clip of a command in logical units, a pixel wider on each side as the scissor is.
    bool clipRect(const float* clip, Rect& rect) const;

    std::vector<Mark> m_marks;
    std::vector<Capture> m_captures;
    uint32_t m_order = 0;
};
