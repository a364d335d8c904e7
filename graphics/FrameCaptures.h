#pragma once

// The renderer's frame captures: what a frame copies out of the back buffer. A kept picture's
// capture mark, reached while a pass draws the queue, copies the picture's invalid parts with
// glCopyTexSubImage2D (in a region frame only what lies inside the box being drawn; an invalid
// picture only when the pass repaints all of it); once the frame is drawn, what its captures
// took becomes valid. And a capture of the whole window, asked for before a frame, reads it back
// as RGBA rows just before the frame is shown, for whoever takes it.

#include <cstdint>
#include <vector>

#include "graphics/DrawCommand.h"
#include "graphics/PixelBox.h"

class KeptPictures;
class RenderDriver;

class FrameCaptures {
public:
    // The capture mark of a kept picture, whose pixels are area (its clip's box in the window),
    // in the pass drawing passBox. anySize: the driver takes textures of any size.
    static void takePicture(RenderDriver& driver, KeptPictures& pictures,
                            const DrawCommand& command, const PixelBox& area,
                            const PixelBox& passBox, bool anySize);
    // After a frame: what its captures took becomes valid.
    static void finishPictures(KeptPictures& pictures);

    // The next frame shown reads the whole window back.
    void requestWindow() { m_requested = true; }
    bool isWindowRequested() const { return m_requested; }
    // Reads the width x height window back and answers the request.
    void readWindow(RenderDriver& driver, int width, int height);
    // The last window read as RGBA rows, top row first, 4 * width bytes apart; false when none
    // was read since the last call.
    bool takeWindow(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    bool m_requested = false;
    bool m_hasCapture = false;
    std::vector<uint8_t> m_capture;
    int m_width = 0;
    int m_height = 0;
};
