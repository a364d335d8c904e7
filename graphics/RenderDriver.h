#pragma once

#include <cstdint>

// Every call the renderer makes into SDL's video subsystem and into OpenGL goes through this
// interface, so that the renderer's decisions (the letterbox, the order of a mode change, the
// batching of quads) can be watched and tested without a window. Two real ones draw: SdlGlDriver
// with OpenGL, PixmanDriver in software (the calls keep OpenGL's names and meaning, which it
// follows); tests use a driver that records the calls.
//
// Units are window pixels for viewports, scissor boxes and read-backs; texture names are GL
// names (0 is "none"). GL calls are only valid on the main thread, between a successful
// setVideoMode and the next quitVideo.
class RenderDriver {
public:
    enum class Attribute { DoubleBuffer, SwapControl };
    enum class Capability { Texture2D, Blend, DepthTest, Scissor };
    enum class PixelFormat { RGBA, BGRA };
    enum class Filter { Nearest, Linear };

    virtual ~RenderDriver() = default;

    // Which renderer draws, in a word for the program trace: "gl" or "software".
    virtual const char* rendererName() { return "other"; }

    // SDL video
    virtual bool initVideo() = 0;
    virtual void quitVideo() = 0;
    virtual void enableUnicode(bool enable) = 0;
    virtual void setAttribute(Attribute attribute, int value) = 0;
    // The window's icon: width x height words in the renderer's layout (0xAARRGGBB), rows top
    // first. Only between initVideo and that video start's first setVideoMode.
    virtual void setWindowIcon(int /*width*/, int /*height*/, const uint32_t* /*pixels*/) {}
    // An OpenGL window: frameless when fullScreen, else resizable. False when SDL returns no
    // surface.
    virtual bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) = 0;
    // Size of the desktop as SDL saw it when video started; false when unknown.
    virtual bool getDesktopSize(int& width, int& height) = 0;
    virtual const char* getError() = 0;
    virtual void swapBuffers() = 0;
    // Whether copySubBuffer works in the current window; asked after each successful
    // setVideoMode. A driver without it is presented whole, by swapBuffers.
    virtual bool canCopySubBuffer() { return false; }
    // Shows the box (x from the left, y up from the bottom) of the back buffer in the window,
    // after finishing what was drawn. Unlike a swap it leaves the back buffer as it was.
    virtual void copySubBuffer(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    // Called once after the last copySubBuffer of a frame: every box copied since is in the
    // window when it returns. A driver may gather a frame's boxes and show them together.
    virtual void finishCopies() {}
    // Whether a swap leaves the picture it showed in what the next frame draws into (a framebuffer
    // object shown whole at each swap, or the software driver's own pixels): a frame may then
    // repaint only its boxes and be shown by a swap. Asked after each successful setVideoMode.
    virtual bool keepsPictureAcrossSwap() { return false; }
    // How frames reach the current window, in a few words for the program trace: "regions", or
    // "whole" and how.
    virtual const char* presentWay() { return canCopySubBuffer() ? "regions" : "whole"; }

    // Fixed-state GL
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // Orthographic projection with y growing downward: (0, width) x (height, 0), near -1, far 1.
    virtual void setProjection(int logicalWidth, int logicalHeight) = 0;
    // Loads 16 column-major floats as the modelview matrix.
    virtual void loadModelview(const float* matrix) = 0;
    virtual void setEnabled(Capability capability, bool enabled) = 0;
    // Source alpha, one minus source alpha; texture environment modulate; depth less-or-equal.
    virtual void setDefaultBlendAndDepth() = 0;
    virtual void setClearColour(float r, float g, float b, float a) = 0;
    virtual void setClearDepth(float depth) = 0;
    virtual void clearBuffers() = 0;
    // The colour buffer alone, for frames that never test depth.
    virtual void clearColour() { clearBuffers(); }
    virtual void setScissor(int x, int y, int width, int height) = 0;

    // Immediate-mode quads. quad() is one colour and four corners, each a texture coordinate
    // then a vertex: (s1, t1) at (x1, y1), (s1, t2) at (x1, y2), (s2, t2) at (x2, y2),
    // (s2, t1) at (x2, y1).
    virtual void beginQuads() = 0;
    virtual void quad(const float colour[4], const float texture[4], const float corners[4]) = 0;
    virtual void endQuads() = 0;

    // Textures. The 2D texture is defined at level 0 with internal format RGBA.
    // Whether textures and their names live on across quitVideo and the next start (they are the
    // driver's own memory, not a context's): the renderer then keeps them as they are.
    virtual bool texturesOutliveVideo() { return false; }
    virtual uint32_t createTexture() = 0;
    virtual void bindTexture(uint32_t texture) = 0;
    virtual void deleteTexture(uint32_t texture) = 0;
    virtual void uploadTexture(int width, int height, PixelFormat format, const void* pixels,
                               Filter filter, bool repeat) = 0;

    // Whether a texture may have sides that are not powers of two (GL 2.0 and later); asked after
    // each successful setVideoMode.
    virtual bool hasAnySizeTextures() { return false; }
    // The widest and tallest texture the driver takes, in texels; 0 when it cannot say. Asked
    // after each successful setVideoMode.
    virtual int largestTextureSide() { return 0; }
    // Makes the bound texture an RGB copy target of width x height texels, sampled at the nearest
    // texel and clamped at its edges; what it holds is undefined until copied into.
    virtual void defineCopyTexture(int /*width*/, int /*height*/) {}
    // Copies the back buffer's box (x from the left, y up from the bottom) into the bound texture
    // with its lower-left corner at (textureX, textureY), after finishing what was drawn.
    virtual void copyToTexture(int /*textureX*/, int /*textureY*/, int /*x*/, int /*y*/,
                               int /*width*/, int /*height*/) {}
    // The bound texture's level 0 as BGRA rows, bottom row first, 4 * width bytes apart (its
    // width and height as uploaded).
    virtual void readTexture(uint8_t* /*bgra*/) {}

    // Reads the back buffer as RGBA rows, bottom row first (GL's order), 4 * width bytes apart.
    virtual void readPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
};
