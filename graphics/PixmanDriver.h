#pragma once

#include <memory>

#include "graphics/PixmanCanvas.h"
#include "graphics/PixmanTextures.h"
#include "graphics/SdlVideoDriver.h"

// The software RenderDriver: an SDL_SWSURFACE window whose pixels pixman draws into, for machines
// whose OpenGL is a software rasteriser or missing. It takes the renderer's GL-shaped calls as
// GL would (PixmanCanvas draws the quads, PixmanTextures keeps the textures in the driver's own
// memory) and shows a frame's boxes alone: with SDL_UpdateRects on the classic SDL 1.2, which
// puts each through MIT-SHM; under sdl12-compat, whose SDL_UpdateRects shows the whole window
// through SDL2's renderer, itself into SDL's X11 window (XWindowImage). The back buffer is the
// window's pixels: what a present shows stays in it, a swap included, and so do the textures
// across a restart of SDL video. Main thread only.
class PixmanDriver : public SdlVideoDriver {
public:
    PixmanDriver();
    ~PixmanDriver() override;

    const char* rendererName() override { return "software"; }
    void quitVideo() override;
    void setAttribute(Attribute, int) override {}
    // A software window: frameless when fullScreen, else resizable.
    bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) override;
    void swapBuffers() override;
    bool canCopySubBuffer() override { return m_target != nullptr; }
    void copySubBuffer(int x, int y, int width, int height) override;
    void finishCopies() override;
    const char* presentWay() override;
    bool keepsPictureAcrossSwap() override { return true; }

    void setViewport(int x, int y, int width, int height) override;
    void setProjection(int logicalWidth, int logicalHeight) override;
    void loadModelview(const float* matrix) override;
    void setEnabled(Capability capability, bool enabled) override;
    void setDefaultBlendAndDepth() override {}
    void setClearColour(float r, float g, float b, float a) override;
    void setClearDepth(float) override {}
    void clearBuffers() override;
    void setScissor(int x, int y, int width, int height) override;

    void beginQuads() override {}
    void quad(const float colour[4], const float texture[4], const float corners[4]) override;
    void endQuads() override {}

    bool texturesOutliveVideo() override { return true; }
    uint32_t createTexture() override;
    void bindTexture(uint32_t texture) override;
    void deleteTexture(uint32_t texture) override;
    void uploadTexture(int width, int height, PixelFormat format, const void* pixels, Filter filter,
                       bool repeat) override;
    bool hasAnySizeTextures() override { return true; }
    int largestTextureSide() override;
    void defineCopyTexture(int width, int height) override;
    void copyToTexture(int textureX, int textureY, int x, int y, int width, int height) override;
    void readTexture(uint8_t* bgra) override;

    void readPixels(int x, int y, int width, int height, uint8_t* rgba) override;

    // The textures' count and bytes; for benchmarks.
    const PixmanTextures& textures() const { return m_textures; }

    // The window's pixels and how boxes of them reach the screen.
    class Target;

private:
    void dropTarget();

    std::unique_ptr<Target> m_target;
    PixmanCanvas m_canvas;
    PixmanTextures m_textures;
    SoftTexture* m_bound = nullptr;
    bool m_texturing = false;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
};
