#pragma once

// A framebuffer object of the window's size that the driver draws every frame into, shown whole
// at each swap by copying it into the window's back buffer first. Unlike a back buffer it still
// holds the picture after the swap, so that a frame may repaint only the boxes that changed on a
// GL that cannot show a box of the back buffer (no GLX_MESA_copy_sub_buffer, as with most
// vendors' own drivers). It has a colour and a depth buffer, as the window does.
//
// GL calls only on the main thread, while the context that made it is current. Owned by the
// driver; one exists per driver and is made anew after every set-mode.
class KeptFramebuffer {
public:
    KeptFramebuffer() = default;
    KeptFramebuffer(const KeptFramebuffer&) = delete;
    KeptFramebuffer& operator=(const KeptFramebuffer&) = delete;

    // Makes one of width x height window pixels and binds it for drawing and reading; false,
    // with nothing made and the window bound, when the GL has no framebuffer objects (it needs
    // GL 3.0 or GL_ARB_framebuffer_object) or will not make this one.
    bool make(int width, int height);
    // Deletes it, its context being current; the window is bound again.
    void release();
    // Its context is gone with the video: there is nothing left to delete.
    void forget();
    bool isMade() const { return m_framebuffer != 0; }

    // Copies it into the window's back buffer, swaps, and binds it again. The scissor test is
    // left as it was.
    void show();

private:
    // The entry points, looked up at each make: a new context may have other ones.
    bool findCalls();

    unsigned int m_framebuffer = 0;
    unsigned int m_colour = 0;
    unsigned int m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    struct Calls;
    // Filled by findCalls; the table itself lives as long as the process.
    const Calls* m_calls = nullptr;
};
