#pragma once

// A render driver that draws nothing and hands out texture names from a counter: a renderer over
// it costs only our own code. The frame sketch watches frames through one, and the benchmarks
// that compare against the real driver use one to see our share alone.

#include "graphics/RenderDriver.h"

#include <cstdint>

class NullRenderDriver : public RenderDriver {
public:
    bool initVideo() override { return true; }
    void quitVideo() override {}
    void enableUnicode(bool) override {}
    void setAttribute(Attribute, int) override {}
    bool setVideoMode(int, int, int, bool) override { return true; }
    bool getDesktopSize(int&, int&) override { return false; }
    const char* getError() override { return ""; }
    void swapBuffers() override {}
    void setViewport(int, int, int, int) override {}
    void setProjection(int, int) override {}
    void loadModelview(const float*) override {}
    void setEnabled(Capability, bool) override {}
    void setDefaultBlendAndDepth() override {}
    void setClearColour(float, float, float, float) override {}
    void setClearDepth(float) override {}
    void clearBuffers() override {}
    void setScissor(int, int, int, int) override {}
    void beginQuads() override {}
    void quad(const float*, const float*, const float*) override {}
    void endQuads() override {}
    uint32_t createTexture() override { return ++m_next; }
    void bindTexture(uint32_t) override {}
    void deleteTexture(uint32_t) override {}
    void uploadTexture(int, int, PixelFormat, const void*, Filter, bool) override {}
    void readPixels(int, int, int, int, uint8_t*) override {}

private:
    uint32_t m_next = 0;
};
