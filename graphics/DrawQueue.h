#pragma once

// The renderer's draw queue: the frame's commands filed by exact depth (-0.0 and 0.0 together,
// NaN dropped) and drawn in ascending depth, submission order within a depth, one run of quads
// for each stretch of equal texture, matrix, clip and opacity. In a region frame a command that
// can reach none of the frame's boxes is never filed, and each box is drawn on its own, the
// scissor on it, from the last opaque quad that covers the box whole (the clear and everything
// under that quad would be hidden anyway). A kept picture's capture is queued like a quad and run,
// when drawing reaches it, by the renderer's callback.

#include <functional>
#include <map>
#include <vector>

#include "graphics/DrawCommand.h"
#include "graphics/PixelBox.h"
#include "graphics/WindowPixels.h"

class RenderDriver;

class DrawQueue {
public:
    // Runs a picture capture at its place in the queue, in the pass drawing the given box.
    using Capture = std::function<void(const DrawCommand& command, const PixelBox& passBox)>;

    // One frame's drawing of the queue, a pass for each box: what every pass draws with, the
    // box drawn now, and the scissor as the last pass left it. The driver, the pixels and the
    // capture are the caller's and outlive the passes.
    struct Pass {
        RenderDriver& driver;
        const WindowPixels& pixels;
        const Capture& capture;
        // A region frame: every pass is cut to its box, the scissor stays on and the part of the
        // queue an opaque quad hides is not drawn.
        bool cut;
        bool depthTestOn;
        // In: the scissor as the frame or the last pass left it; out: as this pass leaves it.
        bool scissorOn;
        PixelBox box;
    };

    // Empties the queue for a new frame.
    void clear();
    // Files a command. cutTo holds the region frame's boxes (boxCount of them) when the frame is
    // cut to them, else is null.
    void add(const DrawCommand& command, const WindowPixels& pixels, const PixelBox* cutTo,
             int boxCount);
    // Some queued quad lies at another depth than the one it is queued under, so the depth test
    // can turn fragments away.
    bool depthNeeded() const { return m_depthNeeded; }
    // Every queued command in drawing order, picture captures included.
    std::vector<DrawCommand> commands() const;

    // Draws the queue cut to the pass's box (when cutting, after clearing the box, unless a quad
    // covers it: then from that quad on); the pass keeps whether the scissor is on.
    void draw(Pass& pass) const;

private:
    struct Queued {
        DrawCommand command;
        // The window pixels the command can reach, in region frames (one pixel more all round).
        PixelBox reach;
    };
    // What the last run of quads was drawn with.
    struct Batch {
        bool open = false;
        uint32_t texture = 0;
        bool opaque = false;
        float matrix[16];
        float clip[4] = {-1, -1, -1, -1};
    };

    // The window pixels the command's quad (or capture) can reach, one more on every side.
    static PixelBox reachOf(const DrawCommand& command, const WindowPixels& pixels);
    // The last quad in drawing order, after every capture, that is drawn opaque, unturned and
    // fills the whole box; null when there is none or the depth test is on.
    const Queued* findCover(const PixelBox& box, bool depthTestOn,
                            const WindowPixels& pixels) const;
    // Ends the open run and starts one for the command, setting what differs.
    static void startBatch(Pass& pass, const DrawCommand& command, Batch& batch);

    std::map<float, std::vector<Queued>> m_queue;
    bool m_depthNeeded = false;
};
