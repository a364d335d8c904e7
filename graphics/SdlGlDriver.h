#pragma once

#include <pthread.h>

#include "graphics/KeptFramebuffer.h"
#include "graphics/SdlVideoDriver.h"

// The real RenderDriver: SDL 1.2 video and OpenGL immediate mode. Every GL call checks that it
// runs on the thread that created the driver (the main thread); anything else is a
// precondition failure, since a GL call from the loader thread would race the frame.
//
// A partial present uses GLX_MESA_copy_sub_buffer when the window's GLX offers it (Mesa's
// software rasterisers do); it is looked up again after every set-mode, since a new window may
// sit on another display connection. A library that draws the window into a framebuffer object
// of its own (sdl12-compat's OpenGL scaling) shows only what a swap hands over, so there every
// frame is presented whole; this too is asked after every set-mode. Without either, the driver
// draws into a framebuffer object of its own (KeptFramebuffer) and shows it whole at each swap.
// Both framebuffers keep the picture across a swap, so a frame repaints only its boxes there
// too. BLOOPLAND_COPY_SUB_BUFFER=0 leaves the copy unused, as on a driver without it.
//
// Mesa's llvmpipe bins a whole frame before it draws any of it, and each time a texture or the
// blending changes it stores a copy of the fragment state (about 35 KB) with the frame. A frame
// that changes them a hundred times, as a whole redraw of the game screen does, took megabytes,
// and the heap kept them afterwards. On that renderer the driver waits for what is binned to be
// drawn after every few changes, so that the next changes reuse the memory.
class SdlGlDriver : public SdlVideoDriver {
public:
    SdlGlDriver();

    const char* rendererName() override { return "gl"; }
    bool initVideo() override;
    void quitVideo() override;
    void setAttribute(Attribute attribute, int value) override;
    bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) override;
    void swapBuffers() override;
    bool canCopySubBuffer() override { return m_copySubBuffer != nullptr; }
    void copySubBuffer(int x, int y, int width, int height) override;
    bool keepsPictureAcrossSwap() override { return m_offscreen || m_kept.isMade(); }
    const char* presentWay() override;

    void setViewport(int x, int y, int width, int height) override;
    void setProjection(int logicalWidth, int logicalHeight) override;
    void loadModelview(const float* matrix) override;
    void setEnabled(Capability capability, bool enabled) override;
    void setDefaultBlendAndDepth() override;
    void setClearColour(float r, float g, float b, float a) override;
    void setClearDepth(float depth) override;
    void clearBuffers() override;
    void clearColour() override;
    void setScissor(int x, int y, int width, int height) override;

    void beginQuads() override;
    void quad(const float colour[4], const float texture[4], const float corners[4]) override;
    void endQuads() override;

    uint32_t createTexture() override;
    void bindTexture(uint32_t texture) override;
    void deleteTexture(uint32_t texture) override;
    void uploadTexture(int width, int height, PixelFormat format, const void* pixels, Filter filter,
                       bool repeat) override;

    bool hasAnySizeTextures() override { return m_anySizeTextures; }
    int largestTextureSide() override { return m_largestTexture; }
    void defineCopyTexture(int width, int height) override;
    void copyToTexture(int textureX, int textureY, int x, int y, int width, int height) override;
    void readTexture(uint8_t* bgra) override;

    void readPixels(int x, int y, int width, int height, uint8_t* rgba) override;

    // How many texture or blend changes the named renderer may bin before the driver waits for
    // them to be drawn; 0 for a renderer that needs no waiting.
    static int stateChangesPerSettle(const char* renderer);

private:
    void checkThread() const;
    void findCopySubBuffer();
    static bool drawsOffscreen();
    void selectBackBuffer();
    void noteStateChange();

    pthread_t m_mainThread;
    // glXCopySubBufferMESA, and the current context's display and drawable, taken at set-mode;
    // kept untyped so that this header needs no X11.
    void* m_copySubBuffer = nullptr;
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    // Whether the current window is drawn through a framebuffer object SDL bound.
    bool m_offscreen = false;
    // The driver's own framebuffer, made when neither the copy nor SDL's framebuffer is there.
    KeptFramebuffer m_kept;
    bool m_anySizeTextures = false;
    int m_largestTexture = 0;
    int m_stateChangesPerSettle = 0;
    int m_stateChanges = 0;
};
