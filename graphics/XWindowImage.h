#pragma once

#include <pixman.h>

#include <memory>

// The software driver's pixels in an image the X server shares (MIT-SHM), shown a box at a time
// into SDL's window with XShmPutImage. sdl12-compat shows a software window only through SDL2's
// renderer: every SDL_UpdateRects becomes a texture upload and a present of the whole window
// (by OpenGL, unless told otherwise), so under it the driver shows its boxes itself. Without
// shared memory (a server on another machine) the boxes go with XPutImage instead.
//
// Made after each set-mode for SDL's current window, on SDL's own connection, and dropped before
// the next one or before SDL video stops; main thread only. X11 stays out of this header.
class XWindowImage {
public:
    // The image for SDL's current X11 window of width x height pixels, or null when SDL's window
    // is not an X11 one, its visual is not 24-bit true colour, or the memory cannot be had.
    static std::unique_ptr<XWindowImage> create(int width, int height);
    ~XWindowImage();
    XWindowImage(const XWindowImage&) = delete;
    XWindowImage& operator=(const XWindowImage&) = delete;

    // The pixels as pixman draws them, rows top first.
    pixman_image_t* image() const { return m_image; }
    // Sends the box (pixman's rows) to the window.
    void put(int x, int y, int width, int height);
    // Waits for the server to have taken every box sent: the pixels may change again after.
    void finish();
    // Whether the boxes travel through shared memory.
    bool shared() const { return m_shared; }

private:
    XWindowImage() = default;
    bool attach(int width, int height);

    void* m_display = nullptr;
    unsigned long m_window = 0;
    void* m_gc = nullptr;
    void* m_xImage = nullptr;
    // The segment's details (XShmSegmentInfo), when shared.
    struct SharedSegment;
    std::unique_ptr<SharedSegment> m_segment;
    bool m_shared = false;
    pixman_image_t* m_image = nullptr;
    bool m_pending = false;
};
