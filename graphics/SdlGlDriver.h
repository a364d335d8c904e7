#pragma once

#include <pthread.h>

#include "graphics/RenderDriver.h"

// The real RenderDriver: SDL 1.2 video and OpenGL immediate mode. Every GL call checks that it
// runs on the thread that created the driver (the main thread); anything else is a
// precondition failure, since a GL call from the loader thread would race the frame.
class SdlGlDriver : public RenderDriver {
public:
    SdlGlDriver();

    bool initVideo() override;
    void quitVideo() override;
    void enableUnicode(bool enable) override;
    void setAttribute(Attribute attribute, int value) override;
    bool setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) override;
    bool getDesktopSize(int& width, int& height) override;
    const char* getError() override;
    void swapBuffers() override;

    void setViewport(int x, int y, int width, int height) override;
    void setProjection(int logicalWidth, int logicalHeight) override;
    void loadModelview(const float* matrix) override;
    void setEnabled(Capability capability, bool enabled) override;
    void setDefaultBlendAndDepth() override;
    void setClearColor(float r, float g, float b, float a) override;
    void setClearDepth(float depth) override;
    void clearBuffers() override;
    void setScissor(int x, int y, int width, int height) override;

    void beginQuads() override;
    void quad(const float color[4], const float texture[4], const float corners[4]) override;
    void endQuads() override;

    uint32_t createTexture() override;
    void bindTexture(uint32_t texture) override;
    void deleteTexture(uint32_t texture) override;
    void uploadTexture(int width, int height, PixelFormat format, const void* pixels, Filter filter,
                       bool repeat) override;

    void readPixels(int x, int y, int width, int height, uint8_t* rgba) override;

private:
    void checkThread() const;

    pthread_t m_mainThread;
};
