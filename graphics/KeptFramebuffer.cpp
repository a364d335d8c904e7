/*
 * Keeps the drawn frame in an off-screen framebuffer, because the window's back buffer is
 * undefined after a swap. make() builds it and leaves it bound, so drawing that follows lands
 * there; show() copies it to the window, swaps and binds it again. release() deletes the GL
 * objects, while forget() only clears the names. A zero m_framebuffer means there is none, and
 * show() is then a plain swap. Apart from forget(), the methods need a current GL context.
 */
#include "graphics/KeptFramebuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <cstring>

struct KeptFramebuffer::Calls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

namespace {

template <class Function> bool lookUp(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

// The lookup answers a stub for any name, so the version or the extension list must say the
// calls are there.
bool hasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Framebuffer objects are core from 3.0 on. A string such as "2.1" fails here and falls
    // through to the extension list.
    if (version != nullptr && version[0] >= '3' && version[0] <= '9' && version[1] == '.') {
        return true;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const char* name = "GL_ARB_framebuffer_object";
    const size_t length = std::strlen(name);
    for (const char* at = extensions != nullptr ? std::strstr(extensions, name) : nullptr;
         at != nullptr; at = std::strstr(at + 1, name)) {
        // Accepts the name only as a whole word, since strstr also finds it inside a longer
        // extension name. at[-1] is read only when at is past the start of the list.
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

} // namespace

bool KeptFramebuffer::findCalls() {
    // One table shared by every KeptFramebuffer, filled anew by each search. A failed search may
    // leave it partly filled, so m_calls points to it only when every lookup succeeded.
    static Calls calls;
    const bool found = hasFramebufferObjects() &&
                       lookUp(calls.genFramebuffers, "glGenFramebuffers") &&
                       lookUp(calls.bindFramebuffer, "glBindFramebuffer") &&
                       lookUp(calls.deleteFramebuffers, "glDeleteFramebuffers") &&
                       lookUp(calls.genRenderbuffers, "glGenRenderbuffers") &&
                       lookUp(calls.bindRenderbuffer, "glBindRenderbuffer") &&
                       lookUp(calls.deleteRenderbuffers, "glDeleteRenderbuffers") &&
                       lookUp(calls.renderbufferStorage, "glRenderbufferStorage") &&
                       lookUp(calls.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                       lookUp(calls.checkFramebufferStatus, "glCheckFramebufferStatus") &&
                       lookUp(calls.blitFramebuffer, "glBlitFramebuffer");
    m_calls = found ? &calls : nullptr;
    return found;
}

bool KeptFramebuffer::make(int width, int height) {
    // Must come before findCalls(), which may set m_calls to null; release() would then drop the
    // old names without deleting their objects. It also means a failed make() leaves no
    // framebuffer behind.
    release();
    if (width <= 0 || height <= 0 || !findCalls()) {
        return false;
    }
    const Calls& gl = *m_calls;
    gl.genFramebuffers(1, &m_framebuffer);
    gl.genRenderbuffers(1, &m_colour);
    gl.genRenderbuffers(1, &m_depth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    // release() binds the window's framebuffer again, so drawing goes on there after a failure.
    // The size is stored only on success.
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void KeptFramebuffer::release() {
    // With no framebuffer or no calls there is nothing to delete through GL, so a repeated
    // release() does no harm. m_calls itself is kept.
    if (m_framebuffer == 0 || m_calls == nullptr) {
        forget();
        return;
    }
    const Calls& gl = *m_calls;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &m_framebuffer);
    const GLuint renderbuffers[2] = {m_colour, m_depth};
    gl.deleteRenderbuffers(2, renderbuffers);
    forget();
}

// Makes no GL call, so it also suits a context that is already gone and took its objects with it.
void KeptFramebuffer::forget() {
    m_framebuffer = 0;
    m_colour = 0;
    m_depth = 0;
    m_width = 0;
    m_height = 0;
}

void KeptFramebuffer::show() {
    if (m_framebuffer == 0) {
        SDL_GL_SwapBuffers();
        return;
    }
    const Calls& gl = *m_calls;
    // The scissor cuts a blit too.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one and GL_NEAREST does no
    // scaling. Only colour is copied; the depth buffer stays in the kept framebuffer.
    gl.blitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    SDL_GL_SwapBuffers();
    // GL_FRAMEBUFFER sets the read and the draw target together, undoing both binds above, so the
    // next frame draws over the kept picture. This has to follow the swap, which shows what the
    // blit put in the window.
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
}
