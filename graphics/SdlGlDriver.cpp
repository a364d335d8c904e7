#include "graphics/SdlGlDriver.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "core/Precondition.h"

namespace {

const char* const kCopySubBufferExtension = "GLX_MESA_copy_sub_buffer";
const char* const kCopySubBufferSwitch = "BLOOPLAND_COPY_SUB_BUFFER";
const int kErrorsDropped = 8;

// Sixteen changes bin about half a megabyte, which keeps a whole frame's binned state small. The
// count starts again with every frame shown; an aiming frame's boxes make 17 to 40 changes and
// so wait once or twice, which measured no dearer than never waiting.
const int kStateChangesPerSettle = 16;

using GlxCopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// A whole word of the space-separated list: "GLX_MESA_copy_sub_buffer_x" is another extension.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

GLenum toGL(RenderDriver::Capability capability) {
    switch (capability) {
    case RenderDriver::Capability::Texture2D:
        return GL_TEXTURE_2D;
    case RenderDriver::Capability::Blend:
        return GL_BLEND;
    case RenderDriver::Capability::DepthTest:
        return GL_DEPTH_TEST;
    case RenderDriver::Capability::Scissor:
        return GL_SCISSOR_TEST;
    }
    return GL_TEXTURE_2D;
}

} // namespace

SdlGlDriver::SdlGlDriver() : m_mainThread(pthread_self()) {}

void SdlGlDriver::checkThread() const {
    if (!pthread_equal(pthread_self(), m_mainThread)) {
        preconditionFailed("OpenGL call off the main thread");
    }
}

bool SdlGlDriver::initVideo() {
    // What Mesa and sdl12-compat read here was set before any thread started (platformPreInit):
    // the environment is not changed while the loader, sound and rasteriser threads run.
    return SdlVideoDriver::initVideo();
}

void SdlGlDriver::quitVideo() {
    // The framebuffer goes with the context.
    m_kept.forget();
    SdlVideoDriver::quitVideo();
}

void SdlGlDriver::setAttribute(Attribute attribute, int value) {
    SDL_GL_SetAttribute(
        attribute == Attribute::DoubleBuffer ? SDL_GL_DOUBLEBUFFER : SDL_GL_SWAP_CONTROL, value);
}

bool SdlGlDriver::setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) {
    // SDL's own full-screen flag would change the screen's mode; a frameless window the size of
    // the monitor keeps the desktop as it is.
    const Uint32 flags = SDL_OPENGL | (fullScreen ? SDL_NOFRAME : SDL_RESIZABLE);
    m_copySubBuffer = nullptr;
    // A resize keeps the context: the framebuffer of the old size goes first, so that what SDL
    // binds is seen for itself.
    if (m_kept.isMade()) {
        checkThread();
        m_kept.release();
    }
    if (SDL_SetVideoMode(width, height, bitsPerPixel, flags) == nullptr) {
        return false;
    }
    m_offscreen = drawsOffscreen();
    if (!m_offscreen) {
        findCopySubBuffer();
    }
    if (!m_offscreen && m_copySubBuffer == nullptr) {
        m_kept.make(width, height);
    }
    m_stateChangesPerSettle =
        stateChangesPerSettle(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    m_stateChanges = 0;
    // Every GL from 2.0 on takes textures of any size; the extension says so for older ones.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_anySizeTextures = (version != nullptr && version[0] >= '2' && version[0] <= '9') ||
                        hasExtension(extensions, "GL_ARB_texture_non_power_of_two");
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    m_largestTexture = largest > 0 ? largest : 0;
    return true;
}

int SdlGlDriver::stateChangesPerSettle(const char* renderer) {
    if (renderer == nullptr || std::strncmp(renderer, "llvmpipe", 8) != 0) {
        return 0;
    }
    return kStateChangesPerSettle;
}

void SdlGlDriver::noteStateChange() {
    if (m_stateChangesPerSettle == 0) {
        return;
    }
    if (++m_stateChanges >= m_stateChangesPerSettle) {
        m_stateChanges = 0;
        glFinish();
    }
}

bool SdlGlDriver::drawsOffscreen() {
    // A GL without framebuffer objects leaves the answer at 0 and notes an error, dropped here so
    // that it is not taken for a later call's (a few at most: a lost context repeats its own).
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    for (int i = 0; i < kErrorsDropped && glGetError() != GL_NO_ERROR; ++i) {
    }
    return framebuffer != 0;
}

const char* SdlGlDriver::presentWay() {
    if (m_copySubBuffer != nullptr) {
        return "regions";
    }
    if (m_offscreen) {
        return "whole offscreen";
    }
    return m_kept.isMade() ? "whole framebuffer" : "whole nocopy";
}

void SdlGlDriver::findCopySubBuffer() {
    // SDL 1.2 on X11 always makes a GLX context; without one current there is nothing to copy.
    Display* const display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return;
    }
    // The lookup answers a stub for any name, so only the extension list says it works.
    if (!hasExtension(glXQueryExtensionsString(display, DefaultScreen(display)),
                      kCopySubBufferExtension)) {
        return;
    }
    // For trying the other way on a GL that has the copy.
    const char* wanted = std::getenv(kCopySubBufferSwitch);
    if (wanted != nullptr && std::strcmp(wanted, "0") == 0) {
        return;
    }
    void* const function = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    if (function == nullptr) {
        return;
    }
    m_display = display;
    m_drawable = drawable;
    m_copySubBuffer = function;
}

void SdlGlDriver::copySubBuffer(int x, int y, int width, int height) {
    checkThread();
    if (m_copySubBuffer == nullptr) {
        return;
    }
    // The copy flushes what was drawn first, as a swap would.
    const GlxCopySubBuffer copy = reinterpret_cast<GlxCopySubBuffer>(m_copySubBuffer);
    copy(static_cast<Display*>(m_display), m_drawable, x, y, width, height);
    // The frame has been drawn to be shown; the next one starts its count afresh.
    m_stateChanges = 0;
}

void SdlGlDriver::swapBuffers() {
    checkThread();
    m_kept.show();
    m_stateChanges = 0;
}

void SdlGlDriver::setViewport(int x, int y, int width, int height) {
    checkThread();
    glViewport(x, y, width, height);
}

void SdlGlDriver::setProjection(int logicalWidth, int logicalHeight) {
    checkThread();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, logicalWidth, logicalHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SdlGlDriver::loadModelview(const float* matrix) {
    checkThread();
    glLoadMatrixf(matrix);
}

void SdlGlDriver::setEnabled(Capability capability, bool enabled) {
    checkThread();
    if (capability == Capability::Blend) {
        noteStateChange();
    }
    if (enabled) {
        glEnable(toGL(capability));
    } else {
        glDisable(toGL(capability));
    }
}

void SdlGlDriver::setDefaultBlendAndDepth() {
    checkThread();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

void SdlGlDriver::setClearColour(float r, float g, float b, float a) {
    checkThread();
    glClearColor(r, g, b, a);
}

void SdlGlDriver::setClearDepth(float depth) {
    checkThread();
    glClearDepth(depth);
}

void SdlGlDriver::clearBuffers() {
    checkThread();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SdlGlDriver::clearColour() {
    checkThread();
    glClear(GL_COLOR_BUFFER_BIT);
}

void SdlGlDriver::setScissor(int x, int y, int width, int height) {
    checkThread();
    glScissor(x, y, width, height);
}

void SdlGlDriver::beginQuads() {
    checkThread();
    glBegin(GL_QUADS);
}

void SdlGlDriver::quad(const float colour[4], const float texture[4], const float corners[4]) {
    // Called per quad inside glBegin/glEnd; the thread was checked by beginQuads.
    glColor4fv(colour);
    glTexCoord2f(texture[0], texture[1]);
    glVertex2f(corners[0], corners[1]);
    glTexCoord2f(texture[0], texture[3]);
    glVertex2f(corners[0], corners[3]);
    glTexCoord2f(texture[2], texture[3]);
    glVertex2f(corners[2], corners[3]);
    glTexCoord2f(texture[2], texture[1]);
    glVertex2f(corners[2], corners[1]);
}

void SdlGlDriver::endQuads() {
    glEnd();
}

uint32_t SdlGlDriver::createTexture() {
    checkThread();
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void SdlGlDriver::bindTexture(uint32_t texture) {
    checkThread();
    noteStateChange();
    glBindTexture(GL_TEXTURE_2D, texture);
}

void SdlGlDriver::deleteTexture(uint32_t texture) {
    checkThread();
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

void SdlGlDriver::uploadTexture(int width, int height, PixelFormat format, const void* pixels,
                                Filter filter, bool repeat) {
    checkThread();
    const GLint glFilter = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // The filter comes before the picture: Mesa sizes a texture's storage when its first level is
    // defined, and for GL's default, mipmapped filter it sets aside a whole chain of smaller
    // levels (a third more) that this game never fills.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0,
                 format == PixelFormat::BGRA ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void SdlGlDriver::defineCopyTexture(int width, int height) {
    checkThread();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

void SdlGlDriver::selectBackBuffer() {
    // A framebuffer object has no back buffer to name; what is drawn is read from it as it is.
    if (!m_offscreen && !m_kept.isMade()) {
        glReadBuffer(GL_BACK);
    }
}

void SdlGlDriver::copyToTexture(int textureX, int textureY, int x, int y, int width, int height) {
    checkThread();
    selectBackBuffer();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, textureX, textureY, x, y, width, height);
}

void SdlGlDriver::readTexture(uint8_t* bgra) {
    checkThread();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
}

void SdlGlDriver::readPixels(int x, int y, int width, int height, uint8_t* rgba) {
    checkThread();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    selectBackBuffer();
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}
