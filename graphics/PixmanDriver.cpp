/*
 * Joins the renderer's calls to the canvas and the texture table, and picks the way finished
 * pixels reach the screen. setVideoMode wraps the window's pixels in a Target and lends its image
 * to the canvas, which draws straight into it. After that, copySubBuffer gathers boxes for
 * finishCopies to show, or swapBuffers shows the whole window. The canvas only borrows the image,
 * so dropTarget takes it from the canvas before the Target goes. Texture calls act on m_bound,
 * which bindTexture looks up and deleteTexture clears when that texture is removed.
 */
#include "graphics/PixmanDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/XWindowImage.h"

namespace {

// pixman's coordinates are 16.16 fixed point, so no side past 32767 can be addressed; this is
// the largest power of two well inside, and what Mesa's own rasterisers offer.
const int kLargestTextureSide = 16384;

// Tells the libraries apart by the patch number of the one linked at run time: sdl12-compat
// numbers itself from 50 up, the classic library stays well below.
bool isCompat() {
    return SDL_Linked_Version()->patch >= 50;
}

// Matches the surface's depth and colour masks to a pixman layout with the same bits. Zero means
// no match, which makeTarget turns into a failure, so a layout added here must agree in all three
// masks.
pixman_format_code_t formatOf(const SDL_PixelFormat& format) {
    if (format.BitsPerPixel == 32 && format.Gmask == 0x00ff00 && format.Rmask == 0xff0000 &&
        format.Bmask == 0x0000ff) {
        return PIXMAN_x8r8g8b8;
    }
    if (format.BitsPerPixel == 32 && format.Gmask == 0x00ff00 && format.Rmask == 0x0000ff &&
        format.Bmask == 0xff0000) {
        return PIXMAN_x8b8g8r8;
    }
    if (format.BitsPerPixel == 16 && format.Rmask == 0xf800 && format.Gmask == 0x07e0 &&
        format.Bmask == 0x001f) {
        return PIXMAN_r5g6b5;
    }
    return static_cast<pixman_format_code_t>(0);
}

} // namespace

// Owns the pixman image the canvas draws into and knows how to show it. Boxes reach add() already
// clipped to the window and in top-down rows; show() ends a batch of them.
class PixmanDriver::Target {
public:
    virtual ~Target() = default;
    virtual pixman_image_t* image() const = 0;
    // A box in pixman's rows, to be shown at the next show().
    virtual void add(int x, int y, int width, int height) = 0;
    virtual void show() = 0;
    virtual void showWhole() = 0;
    virtual const char* way() const = 0;
};

namespace {

// SDL's screen surface is the pixels: on the classic library its MIT-SHM image, shown a box at
// a time by SDL_UpdateRects. (Under sdl12-compat without an X11 window to draw into, the
// library's own present takes the whole window.)
class ScreenTarget : public PixmanDriver::Target {
public:
    ScreenTarget(SDL_Surface* screen, pixman_image_t* image, bool whole)
        : m_screen(screen), m_image(image), m_whole(whole) {}
    // Drops the image alone: its pixels were SDL's from the start, and the surface stays SDL's to
    // free.
    ~ScreenTarget() override { pixman_image_unref(m_image); }
    pixman_image_t* image() const override { return m_image; }
    // Only records the box, as show() passes the whole list to SDL in one call. The narrowing to
    // 16 bits relies on the caller having clipped the box to the window.
    void add(int x, int y, int width, int height) override {
        SDL_Rect rect;
        rect.x = static_cast<Sint16>(x);
        rect.y = static_cast<Sint16>(y);
        rect.w = static_cast<Uint16>(width);
        rect.h = static_cast<Uint16>(height);
        m_boxes.push_back(rect);
    }
    void show() override {
        // Without this, a frame that added no box would still push the whole window when m_whole
        // is set.
        if (m_boxes.empty()) {
            return;
        }
        // sdl12-compat shows boxes only at its next event pump, and the whole window either way;
        // asked for the whole window, it shows it now.
        if (m_whole) {
            SDL_UpdateRect(m_screen, 0, 0, 0, 0);
        } else {
            SDL_UpdateRects(m_screen, static_cast<int>(m_boxes.size()), m_boxes.data());
        }
        m_boxes.clear();
    }
    void showWhole() override {
        // The whole window covers the waiting boxes, so they are dropped rather than shown again
        // by the next show().
        m_boxes.clear();
        // Four zeros are SDL's way to ask for the entire screen.
        SDL_UpdateRect(m_screen, 0, 0, 0, 0);
    }
    const char* way() const override { return m_whole ? "regions shown whole" : "regions"; }

private:
    SDL_Surface* m_screen;
    pixman_image_t* m_image;
    bool m_whole;
    std::vector<SDL_Rect> m_boxes;
};

// Presents through XWindowImage. It keeps no list of its own: each box goes to put() as it is
// added, and finish() closes the batch.
class XImageTarget : public PixmanDriver::Target {
public:
    XImageTarget(std::unique_ptr<XWindowImage> image, int width, int height)
        : m_image(std::move(image)), m_width(width), m_height(height) {}
    pixman_image_t* image() const override { return m_image->image(); }
    void add(int x, int y, int width, int height) override { m_image->put(x, y, width, height); }
    void show() override { m_image->finish(); }
    void showWhole() override {
        m_image->put(0, 0, m_width, m_height);
        m_image->finish();
    }
    const char* way() const override { return m_image->shared() ? "regions" : "regions unshared"; }

private:
    std::unique_ptr<XWindowImage> m_image;
    int m_width;
    int m_height;
};

// Tries the X image first under sdl12-compat and falls back to SDL's surface when none can be
// made; the classic library goes straight to the surface. Null means neither can be drawn into.
std::unique_ptr<PixmanDriver::Target> makeTarget(SDL_Surface* screen) {
    if (isCompat()) {
        std::unique_ptr<XWindowImage> image = XWindowImage::create(screen->w, screen->h);
        if (image != nullptr) {
            return std::unique_ptr<PixmanDriver::Target>(
                new XImageTarget(std::move(image), screen->w, screen->h));
        }
    }
    const pixman_format_code_t format = formatOf(*screen->format);
    // pixman addresses rows as 32-bit words, so the pitch must divide by 4 even for 16-bit pixels:
    // a row of 801 such pixels takes 1602 bytes and passes only when padded, say to 1604.
    if (format == 0 || screen->pixels == nullptr || screen->pitch % 4 != 0) {
        return nullptr;
    }
    pixman_image_t* const image = pixman_image_create_bits(
        format, screen->w, screen->h, static_cast<uint32_t*>(screen->pixels), screen->pitch);
    if (image == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<PixmanDriver::Target>(new ScreenTarget(screen, image, isCompat()));
}

} // namespace

// Defined here because the unique_ptr member needs Target to be a complete type.
PixmanDriver::PixmanDriver() = default;

PixmanDriver::~PixmanDriver() {
    dropTarget();
}

// The canvas lets go first, since resetting the target may free the image it points to. Calling
// this with no target is harmless.
void PixmanDriver::dropTarget() {
    m_canvas.setWindow(nullptr, 0, 0);
    m_target.reset();
}

void PixmanDriver::quitVideo() {
    // The X image lives on SDL's connection, which goes with the video.
    dropTarget();
    SdlVideoDriver::quitVideo();
}

bool PixmanDriver::setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) {
    // SDL_SetVideoMode may replace the surface the old target draws into, so that target must be
    // gone before the call. A failure further down therefore leaves the driver without one, and
    // presents do nothing.
    dropTarget();
    // As the OpenGL driver does: SDL's full-screen flag would change the screen's mode.
    const Uint32 flags = SDL_SWSURFACE | (fullScreen ? SDL_NOFRAME : SDL_RESIZABLE);
    SDL_Surface* const screen = SDL_SetVideoMode(width, height, bitsPerPixel, flags);
    if (screen == nullptr) {
        return false;
    }
    m_target = makeTarget(screen);
    if (m_target == nullptr) {
        SDL_SetError("the window's pixels are in a layout the software renderer cannot draw");
        return false;
    }
    // SDL may give another size than the one asked for; clipping and the row flip in copySubBuffer
    // need the real one.
    m_windowWidth = screen->w;
    m_windowHeight = screen->h;
    m_canvas.setWindow(m_target->image(), m_windowWidth, m_windowHeight);
    return true;
}

void PixmanDriver::swapBuffers() {
    if (m_target != nullptr) {
        m_target->showWhole();
    }
}

// Clips a box given in GL's bottom-up pixels to the window, then turns it to top-down rows. In a
// window 600 high, y 10 and height 20 give bottom 10 and top 30, so the box starts at row 570 and
// is 20 rows high. A box wholly outside is dropped.
void PixmanDriver::copySubBuffer(int x, int y, int width, int height) {
    if (m_target == nullptr) {
        return;
    }
    const int left = std::max(0, x);
    const int bottom = std::max(0, y);
    const int right = std::min(m_windowWidth, x + width);
    const int top = std::min(m_windowHeight, y + height);
    if (right > left && top > bottom) {
        m_target->add(left, m_windowHeight - top, right - left, top - bottom);
    }
}

void PixmanDriver::finishCopies() {
    if (m_target != nullptr) {
        m_target->show();
    }
}

const char* PixmanDriver::presentWay() {
    return m_target != nullptr ? m_target->way() : "whole";
}

void PixmanDriver::setViewport(int x, int y, int width, int height) {
    m_canvas.setViewport(PixelBox(x, y, width, height));
}

// Also resets the modelview to the identity, so a matrix must be loaded after the projection, not
// before.
void PixmanDriver::setProjection(int logicalWidth, int logicalHeight) {
    m_canvas.setProjection(logicalWidth, logicalHeight);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_canvas.setModelview(identity);
}

void PixmanDriver::loadModelview(const float* matrix) {
    m_canvas.setModelview(matrix);
}

void PixmanDriver::setEnabled(Capability capability, bool enabled) {
    switch (capability) {
    case Capability::Texture2D:
        m_texturing = enabled;
        break;
    case Capability::Blend:
        m_canvas.enableBlend(enabled);
        break;
    case Capability::Scissor:
        m_canvas.enableScissor(enabled);
        break;
    // Nothing to switch: the canvas has no depth buffer and quads land in call order.
    case Capability::DepthTest:
        break;
    }
}

void PixmanDriver::setClearColour(float r, float g, float b, float a) {
    m_canvas.setClearColour(r, g, b, a);
}

void PixmanDriver::clearBuffers() {
    m_canvas.clear();
}

void PixmanDriver::setScissor(int x, int y, int width, int height) {
    m_canvas.setScissor(PixelBox(x, y, width, height));
}

void PixmanDriver::quad(const float colour[4], const float texture[4], const float corners[4]) {
    // A null texture makes the quad flat, which happens with texturing off as well as with nothing
    // bound.
    m_canvas.drawQuad(colour, texture, corners, m_texturing ? m_bound : nullptr);
}

uint32_t PixmanDriver::createTexture() {
    return m_textures.create();
}

void PixmanDriver::bindTexture(uint32_t texture) {
    // Name 0 or an unknown name gives null, after which uploads, copies and reads of the bound
    // texture do nothing.
    m_bound = m_textures.find(texture);
}

void PixmanDriver::deleteTexture(uint32_t texture) {
    // m_bound is a bare pointer into the table, so it must be cleared before remove() destroys the
    // texture.
    if (m_bound != nullptr && m_bound == m_textures.find(texture)) {
        m_bound = nullptr;
    }
    m_textures.remove(texture);
}

void PixmanDriver::uploadTexture(int width, int height, PixelFormat format, const void* pixels,
                                 Filter filter, bool repeat) {
    if (m_bound != nullptr) {
        PixmanTextures::upload(*m_bound, width, height, format, pixels, filter, repeat);
    }
}

int PixmanDriver::largestTextureSide() {
    return kLargestTextureSide;
}

void PixmanDriver::defineCopyTexture(int width, int height) {
    if (m_bound != nullptr) {
        PixmanTextures::defineCopyTarget(*m_bound, width, height);
    }
}

void PixmanDriver::copyToTexture(int textureX, int textureY, int x, int y, int width, int height) {
    if (m_bound != nullptr) {
        m_canvas.copyToTexture(*m_bound, textureX, textureY, PixelBox(x, y, width, height));
    }
}

void PixmanDriver::readTexture(uint8_t* bgra) {
    if (m_bound != nullptr) {
        PixmanTextures::read(*m_bound, bgra);
    }
}

void PixmanDriver::readPixels(int x, int y, int width, int height, uint8_t* rgba) {
    m_canvas.read(PixelBox(x, y, width, height), rgba);
}
