#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/RenderDriver.h"

// A RenderDriver without a window: it records every call by name with its arguments as floats,
// keeps the textures it was given, and checks the rule that GL is only called while a context
// exists (after a successful set-mode, before the next quitVideo). Knobs let a test make
// set-mode fail or change the desktop size.
class RecordingRenderDriver : public RenderDriver {
public:
    struct Call {
        std::string name;
        std::vector<float> args;
    };
    struct Texture {
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::RGBA;
        Filter filter = Filter::Nearest;
        bool repeat = false;
        std::vector<uint8_t> pixels;
    };

    const char* rendererName() override { return "recording"; }
    bool initVideo() override;
    void quitVideo() override;
    void enableUnicode(bool enable) override;
    void setAttribute(Attribute attribute, int value) override;
    // Recorded as its size and its first pixel.
    void setWindowIcon(int width, int height, const uint32_t* pixels) override;
    bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) override;
    bool getDesktopSize(int& width, int& height) override;
    const char* getError() override;
    void swapBuffers() override;
    bool canCopySubBuffer() override { return m_copySubBuffer; }
    void copySubBuffer(int x, int y, int width, int height) override;
    bool keepsPictureAcrossSwap() override { return m_keepsPicture; }

    void setViewport(int x, int y, int width, int height) override;
    void setProjection(int logicalWidth, int logicalHeight) override;
    void loadModelview(const float* matrix) override;
    void setEnabled(Capability capability, bool enabled) override;
    void setDefaultBlendAndDepth() override;
    void setClearColour(float r, float g, float b, float a) override;
    void setClearDepth(float depth) override;
    void clearBuffers() override;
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

    // Recorded calls, oldest first.
    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int count(const std::string& name) const;
    // Only the calls of that name, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    // Index of the first call of that name at or after from, or -1.
    int indexOf(const std::string& name, int from = 0) const;
    // The names of all calls since from, for checking an order.
    std::vector<std::string> namesSince(int from) const;

    // GL calls made while no context existed; must stay 0.
    int glCallsWithoutContext() const { return m_glWithoutContext; }
    // Deletions of names that were not alive (never made, or already deleted).
    int strayDeletions() const { return m_strayDeletions; }
    // Binds of names that were not alive: a quad drawn with a deleted texture.
    int strayBinds() const { return m_strayBinds; }
    bool isTextureAlive(uint32_t texture) const { return m_textures.count(texture) != 0; }
    const Texture* texture(uint32_t name) const;
    int liveTextureCount() const { return static_cast<int>(m_textures.size()); }
    uint32_t boundTexture() const { return m_bound; }

    // The next n set-mode calls fail.
    void failNextSetModes(int n) { m_setModeFailures = n; }
    // The next n video starts fail, as SDL's does with the X server gone.
    void failNextVideoStarts(int n) { m_initFailures = n; }
    // Whether the driver offers partial presents (copySubBuffer); off unless asked.
    void setCopySubBuffer(bool available) { m_copySubBuffer = available; }
    // Whether a swap keeps the picture it shows, as a framebuffer object shown whole does; off
    // unless asked.
    void setKeepsPictureAcrossSwap(bool keeps) { m_keepsPicture = keeps; }
    void setDesktopSize(int width, int height, bool known = true);
    // Whether textures of any size are offered (GL 2.0 on); off unless asked, as for a GL that
    // takes only powers of two.
    void setAnySizeTextures(bool available) { m_anySizeTextures = available; }
    // The largest texture side the driver names; 0 (it cannot say) unless asked.
    void setLargestTextureSide(int side) { m_largestTexture = side; }

private:
    void record(const char* name, std::vector<float> args);
    void recordGL(const char* name, std::vector<float> args);

    std::vector<Call> m_calls;
    std::map<uint32_t, Texture> m_textures;
    uint32_t m_nextTexture = 1;
    uint32_t m_bound = 0;
    bool m_videoUp = false;
    bool m_contextUp = false;
    int m_glWithoutContext = 0;
    int m_strayDeletions = 0;
    int m_strayBinds = 0;
    int m_setModeFailures = 0;
    int m_initFailures = 0;
    int m_desktopWidth = 1440;
    int m_desktopHeight = 900;
    bool m_desktopKnown = true;
    bool m_copySubBuffer = false;
    bool m_keepsPicture = false;
    bool m_anySizeTextures = false;
    int m_largestTexture = 0;
};
