#include "graphics/GLGraphics.h"

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>

#include "core/FatalAlert.h"
#include "core/Precondition.h"
#include "graphics/GLFont.h"
#include "graphics/GLImage.h"
#include "graphics/Letterbox.h"
#include "graphics/Matrix.h"
#include "graphics/SdlGlDriver.h"
#include "graphics/Sprite.h"
#include "graphics/VideoHost.h"

namespace {

// The window a failed mode falls back to: the smallest the game allows.
const int kFallbackWidth = 800;
const int kFallbackHeight = 600;
const float kClearColor[4] = {0.0f, 0.0f, 0.25f, 0.0f};

bool clipsEqual(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

bool isNoClip(const float* clip) {
    return clip[0] == -1.0f && clip[1] == -1.0f && clip[2] == -1.0f && clip[3] == -1.0f;
}

// Text is drawn one texel to one window pixel with nearest filtering. A quad whose corner falls
// between window pixels (a half unit, or any unit at a scale of 1.5) puts every pixel centre on
// a texel edge, where rounding may take the row or column beside the one meant: a doubled
// baseline, a stroke under the letters. A quad that the matrix only moves is put on whole pixels
// (perUnit: window pixels per logical unit); a turned or scaled one is left where it is.
void snapToWholePixels(DrawCommand& command, const float* matrix, float perUnitX, float perUnitY) {
    const bool onlyMoved = matrix[0] == 1.0f && matrix[1] == 0.0f && matrix[4] == 0.0f &&
                           matrix[5] == 1.0f && matrix[3] == 0.0f && matrix[7] == 0.0f &&
                           matrix[15] == 1.0f;
    if (!onlyMoved || perUnitX <= 0.0f || perUnitY <= 0.0f) {
        return;
    }
    const float x = (command.quad[0] + matrix[12]) * perUnitX;
    const float y = (command.quad[1] + matrix[13]) * perUnitY;
    const float dx = (std::round(x) - x) / perUnitX;
    const float dy = (std::round(y) - y) / perUnitY;
    command.quad[0] += dx;
    command.quad[2] += dx;
    command.quad[1] += dy;
    command.quad[3] += dy;
}

// Decoded pixels let go since the heap was last trimmed, past which the next frame trims it.
constexpr size_t kTrimAfterBytes = 4u << 20;

} // namespace

GLGraphics::GLGraphics(const String& resourceDir, int logicalWidth, int logicalHeight,
                       bool fullScreen, RenderDriver* driver, VideoHost* host)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight), m_resourceDir(resourceDir),
      m_viewportOffset(0.0f, 0.0f, 0.0f), m_driver(driver), m_host(host) {
    setIdentity(m_matrix);
    if (m_driver == nullptr) {
        m_ownedDriver.reset(new SdlGlDriver());
        m_driver = m_ownedDriver.get();
    }
    if (fullScreen) {
        setVideoMode(-1, -1);
    } else {
        setVideoMode(logicalWidth, logicalHeight);
    }
}

GLGraphics::~GLGraphics() {
    m_queue.clear();
    m_pictures.clear();
    m_fonts.clear();
    std::lock_guard<std::mutex> lock(m_imageLock);
    m_images.clear();
}

// ---- video mode ------------------------------------------------------------------------------

void GLGraphics::setVideoMode(int width, int height) {
    const bool fullScreen = width == -1 && height == -1;
    // Only a switch between windowed and full screen needs a new window; a windowed resize keeps
    // the window, its context and every texture in it.
    const bool restart = m_videoStarted && fullScreen != m_fullScreen;
    if (m_host != nullptr) {
        m_host->prepareVideoMode(fullScreen, restart, width, height);
    }

    if (m_hasContext) {
        deleteRetiredTextures();
        for (GLFont* font : m_fonts) {
            font->forgetCaches();
        }
        forgetPictures(restart);
        if (restart) {
            // The restart loses every texture: the images are read back first, to be uploaded
            // again in the new context.
            std::lock_guard<std::mutex> lock(m_imageLock);
            for (GLImage* image : m_images) {
                image->holdPixels();
                image->deleteTexture();
            }
        }
    }

    if (!m_videoStarted || restart) {
        if (restart) {
            m_retiredTextures.clear();
            m_hasContext = false;
            m_driver->quitVideo();
        }
        if (!m_driver->initVideo()) {
            // The X server gone while the video restarts for a switch.
            videoModeFailed();
        }
        m_driver->enableUnicode(true);
        m_driver->setAttribute(RenderDriver::Attribute::DoubleBuffer, 1);
        m_driver->setAttribute(RenderDriver::Attribute::SwapControl, 1);
        // SDL takes the icon only before the first mode of a video start.
        const WindowIcon* const icon = m_host != nullptr ? m_host->getWindowIcon() : nullptr;
        if (icon != nullptr && !icon->empty()) {
            m_driver->setWindowIcon(icon->width, icon->height, icon->pixels.data());
        }
        m_videoStarted = true;
    }

    if (fullScreen && (width <= 0 || height <= 0)) {
        if (!m_driver->getDesktopSize(width, height)) {
            width = m_logicalWidth;
            height = m_logicalHeight;
        }
    }

    bool setFullScreen = fullScreen;
    if (!trySetMode(width, height, fullScreen)) {
        const bool retry = fullScreen || width != kFallbackWidth || height != kFallbackHeight;
        setFullScreen = false;
        width = kFallbackWidth;
        height = kFallbackHeight;
        if (!retry || !trySetMode(width, height, false)) {
            videoModeFailed();
        }
    }

    const bool resized = m_hasContext;
    m_hasContext = true;
    m_regionFrame = false;
    m_cutToRegion = false;
    m_backHoldsPicture = false;
    m_fullScreen = setFullScreen;
    m_windowWidth = width;
    m_windowHeight = height;
    m_anySizeTextures = m_driver->hasAnySizeTextures();
    m_largestTexture = m_driver->largestTextureSide();
    setGLState();
    if (resized) {
        // Some GL drivers (Mesa's software rasteriser) pick up the new window size only at a
        // buffer swap; without one the next frame would be drawn, and cut, at the old size.
        m_driver->clearBuffers();
        m_driver->swapBuffers();
    }
    if (restart) {
        std::lock_guard<std::mutex> lock(m_imageLock);
        for (GLImage* image : m_images) {
            image->upload();
        }
    }
    if (m_host != nullptr) {
        m_host->presentWayChosen(m_driver->presentWay());
        m_host->videoModeSet(setFullScreen, width, height);
    }
}

void GLGraphics::videoModeFailed() {
    // No GL from here on: the alert's saver writes the player's files
    // without the renderer.
    m_hasContext = false;
    showFatalAlert("Video Mode Error",
                   String("Bloopland could not set the video mode: ") + m_driver->getError());
}

bool GLGraphics::trySetMode(int width, int height, bool fullScreen) {
    computeLetterbox(width, height);
    for (GLFont* font : m_fonts) {
        font->setScale(m_scale);
    }
    return m_driver->setVideoMode(width, height, 32, fullScreen);
}

void GLGraphics::computeLetterbox(int width, int height) {
    const Letterbox box = Letterbox::fit(m_logicalWidth, m_logicalHeight, width, height);
    m_viewportOffset = box.m_offset;
    m_scale = box.m_scale;
    m_viewportWidth = box.m_width;
    m_viewportHeight = box.m_height;
}

void GLGraphics::setGLState() {
    const PixelBox viewport = getViewportBox();
    m_driver->setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    m_driver->setProjection(m_logicalWidth, m_logicalHeight);
    m_driver->setEnabled(RenderDriver::Capability::Texture2D, true);
    m_driver->setEnabled(RenderDriver::Capability::Blend, true);
    m_driver->setDefaultBlendAndDepth();
    m_driver->setEnabled(RenderDriver::Capability::DepthTest, true);
    m_depthTestOn = true;
    m_driver->setClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
    m_driver->setClearDepth(1.0f);
}

PixelBox GLGraphics::getViewportBox() const {
    return PixelBox(static_cast<int>(m_viewportOffset.x), static_cast<int>(m_viewportOffset.y),
                    static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
}

void GLGraphics::getViewportSize(float& width, float& height) const {
    width = m_viewportWidth;
    height = m_viewportHeight;
}

// ---- matrices ----------------------------------------------------------------------------------

void GLGraphics::pushMatrix() {
    std::array<float, 16> saved;
    std::memcpy(saved.data(), m_matrix, sizeof(m_matrix));
    m_matrixStack.push_back(saved);
}

void GLGraphics::popMatrix() {
    if (m_matrixStack.empty()) {
        return;
    }
    std::memcpy(m_matrix, m_matrixStack.back().data(), sizeof(m_matrix));
    m_matrixStack.pop_back();
}

void GLGraphics::translate(const Vector3& offset) {
    float t[16];
    setIdentity(t);
    t[12] = offset.x;
    t[13] = offset.y;
    t[14] = offset.z;
    multiplyMatrices(m_matrix, t, m_matrix);
}

void GLGraphics::rotate(float radians) {
    // Degrees as the callers' angle, turned back the way OpenGL's rotation does.
    const float degrees = radians / 6.28318f * 360.0f;
    const float angle = degrees * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    float r[16];
    setIdentity(r);
    r[0] = c;
    r[1] = s;
    r[4] = -s;
    r[5] = c;
    multiplyMatrices(m_matrix, r, m_matrix);
}

void GLGraphics::scale(const Vector3& factors) {
    float s[16];
    setIdentity(s);
    s[0] = factors.x;
    s[5] = factors.y;
    s[10] = factors.z;
    multiplyMatrices(m_matrix, s, m_matrix);
}

void GLGraphics::loadIdentity() {
    setIdentity(m_matrix);
}

// ---- drawing -----------------------------------------------------------------------------------

void GLGraphics::queue(const DrawCommand& command) {
    // A NaN depth has no place in the order; drawing it anywhere would be a guess.
    if (std::isnan(command.depth)) {
        return;
    }
    // The depth test can only turn a fragment away when the depth a quad is drawn at differs from
    // the depth it is queued under: a z in its anchor, or a matrix that tilts it.
    const float* m = command.matrix;
    if (!(m[2] == 0.0f && m[6] == 0.0f && m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f &&
          m[15] == 1.0f && command.depth == m[14])) {
        m_depthNeeded = true;
    }
    Queued queued;
    queued.command = command;
    // A region frame keeps only what can reach one of its boxes: the rest would cost the queue
    // and the rasteriser's set-up and change no pixel that is shown.
    if (m_cutToRegion) {
        queued.reach = reachOf(command);
        bool touches = false;
        for (int i = 0; i < m_regionBoxCount && !touches; ++i) {
            touches = !queued.reach.intersect(m_regionBoxes[i]).isEmpty();
        }
        if (!touches) {
            return;
        }
    }
    m_queue[command.depth].push_back(queued);
}

void GLGraphics::queueQuad(uint32_t texture, const float* texRect, const Vector3& anchor,
                           const Vector3& size, const Color& color) {
    DrawCommand command;
    command.depth = transformPoint(m_matrix, anchor).z;
    command.texture = texture;
    std::memcpy(command.texRect, texRect, sizeof(command.texRect));
    command.quad[0] = -anchor.x;
    command.quad[1] = -anchor.y;
    command.quad[2] = size.x - anchor.x;
    command.quad[3] = size.y - anchor.y;
    std::memcpy(command.matrix, m_matrix, sizeof(m_matrix));
    command.color[0] = color.r;
    command.color[1] = color.g;
    command.color[2] = color.b;
    command.color[3] = color.a;
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    queue(command);
}

void GLGraphics::drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                                     const Rect& source, int flip, const Color& color) {
    GLImage* glImage = static_cast<GLImage*>(image);
    // What of the part shows: the quad is cut to it, its texture coordinates cut with it, so
    // every pixel it still covers samples what the whole quad gives it, and the pixels it no
    // longer covers were given nothing.
    Rect visible = source;
    const bool ordered = source.x1 < source.x2 && source.y1 < source.y2 && flip >= 0 && flip <= 3;
    if (ordered && !glImage->visiblePart(source, visible)) {
        return;
    }
    const Rect t = glImage->mapSourceRect(source);
    float texRect[4] = {0, 0, 0, 0};
    switch (flip) {
    case 0:
        texRect[0] = t.x1, texRect[1] = t.y1, texRect[2] = t.x2, texRect[3] = t.y2;
        break;
    case 1:
        texRect[0] = t.x2, texRect[1] = t.y1, texRect[2] = t.x1, texRect[3] = t.y2;
        break;
    case 2:
        texRect[0] = t.x1, texRect[1] = t.y2, texRect[2] = t.x2, texRect[3] = t.y1;
        break;
    case 3:
        texRect[0] = t.x2, texRect[1] = t.y2, texRect[2] = t.x1, texRect[3] = t.y1;
        break;
    default:
        break;
    }
    if (!ordered || (visible.x1 == source.x1 && visible.y1 == source.y1 &&
                     visible.x2 == source.x2 && visible.y2 == source.y2)) {
        queueQuad(glImage->getTexture(), texRect, anchor, size, color);
        return;
    }
    // Fractions of the quad's width and height, left to right and top to bottom; a mirrored
    // side takes them from the other end.
    float gx1 = (visible.x1 - source.x1) / (source.x2 - source.x1);
    float gx2 = (visible.x2 - source.x1) / (source.x2 - source.x1);
    float gy1 = (visible.y1 - source.y1) / (source.y2 - source.y1);
    float gy2 = (visible.y2 - source.y1) / (source.y2 - source.y1);
    if ((flip & 1) != 0) {
        const float g = gx1;
        gx1 = 1.0f - gx2;
        gx2 = 1.0f - g;
    }
    if ((flip & 2) != 0) {
        const float g = gy1;
        gy1 = 1.0f - gy2;
        gy2 = 1.0f - g;
    }
    const auto along = [](float from, float to, float g) { return from + (to - from) * g; };
    const float cut[4] = {along(texRect[0], texRect[2], gx1), along(texRect[1], texRect[3], gy1),
                          along(texRect[0], texRect[2], gx2), along(texRect[1], texRect[3], gy2)};
    queueQuad(glImage->getTexture(), cut,
              Vector3(anchor.x - gx1 * size.x, anchor.y - gy1 * size.y, anchor.z),
              Vector3((gx2 - gx1) * size.x, (gy2 - gy1) * size.y, 0.0f), color);
}

void GLGraphics::drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                               const Color& color) {
    const Vector3 size(static_cast<float>(image->getWidth()) * (source.x2 - source.x1),
                       static_cast<float>(image->getHeight()) * (source.y2 - source.y1), 0.0f);
    drawImagePartScaled(image, anchor, size, source, flip, color);
}

void GLGraphics::drawImage(Image* image, const Vector3& anchor, int flip, const Color& color) {
    drawImagePart(image, anchor, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip, color);
}

void GLGraphics::drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                                 const Color& color) {
    drawImagePartScaled(image, anchor, size, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip, color);
}

void GLGraphics::drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                                int flip) {
    drawImageTiledPart(image, anchor, area, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip,
                       Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void GLGraphics::drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                                    const Rect& source, int flip, const Color& color) {
    const float tileWidth = static_cast<float>(image->getWidth());
    const float tileHeight = static_cast<float>(image->getHeight());
    // A zero step would never reach the end of the area.
    if (area.y <= 0.0f || tileWidth <= 0.0f || tileHeight <= 0.0f) {
        return;
    }
    Rect part = source;
    float rowHeight = tileHeight;
    for (float y = 0.0f; y < area.y; y += rowHeight) {
        part.x2 = source.x2;
        if (rowHeight > area.y - y) {
            rowHeight = area.y - y;
            part.y2 = rowHeight / tileHeight;
        }
        if (area.x <= 0.0f) {
            continue;
        }
        float columnWidth = tileWidth;
        for (float x = 0.0f; x < area.x; x += columnWidth) {
            if (columnWidth > area.x - x) {
                columnWidth = area.x - x;
                part.x2 = columnWidth / tileWidth;
            }
            drawImagePart(image, Vector3(anchor.x - x, anchor.y - y, anchor.z), part, flip, color);
        }
    }
}

void GLGraphics::drawSpriteFrame(Sprite* sprite, int frame, const Vector3& anchor, int flip,
                                 const Color& color) {
    drawImagePart(sprite->getImage(), anchor, sprite->getFrameRect(frame), flip, color);
}

void GLGraphics::drawSpriteFrameScaled(Sprite* sprite, int frame, const Vector3& anchor,
                                       const Vector3& size, int flip, const Color& color) {
    drawImagePartScaled(sprite->getImage(), anchor, size, sprite->getFrameRect(frame), flip, color);
}

void GLGraphics::fillRect(const Color& color, const Vector3& anchor, const Vector3& size) {
    const float none[4] = {0, 0, 0, 0};
    queueQuad(0, none, anchor, size, color);
}

void GLGraphics::drawLine(const Vector3& direction, const Vector3& anchor, const Color& color,
                          float width) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                   direction.z * direction.z);
    if (length == 0.0f) {
        return;
    }
    pushMatrix();
    translate(Vector3(-anchor.x, -anchor.y, -anchor.z));
    float r[16] = {};
    r[0] = direction.x / length;
    r[1] = direction.y / length;
    r[4] = -direction.y / length;
    r[5] = direction.x / length;
    r[10] = 1.0f;
    r[15] = 1.0f;
    multiplyMatrices(m_matrix, r, m_matrix);
    fillRect(color, Vector3(width / 2.0f, width / 2.0f, 0.0f),
             Vector3(length + width, width, 0.0f));
    popMatrix();
}

void GLGraphics::drawText(String text, Font* font, const Color& color, const Vector3& anchor) {
    drawTextLines(text, font, color, anchor, false);
}

void GLGraphics::drawTextCentered(String text, Font* font, const Color& color,
                                  const Vector3& anchor) {
    drawTextLines(text, font, color, anchor, true);
}

void GLGraphics::drawTextLines(const String& text, Font* font, const Color& color,
                               const Vector3& anchor, bool centered) {
    std::list<String> lines;
    text.split('\n', lines);
    Vector3 at = anchor;
    for (const String& line : lines) {
        if (centered) {
            at.x = anchor.x + static_cast<float>(font->getWidth(line) / 2);
        }
        drawTextLine(line, font, color, at);
        // The anchor moves up so that the next line lands lower.
        at.y -= static_cast<float>(font->getHeight(line) + 3);
    }
}

void GLGraphics::drawTextLine(const String& line, Font* font, const Color& color,
                              const Vector3& anchor) {
    // An empty line only moves the next one down; there is nothing to rasterise.
    if (line.empty()) {
        return;
    }
    GLFont* glFont = static_cast<GLFont*>(font);
    DrawCommand command;
    glFont->makeTextQuad(command, line, color, anchor);
    const PixelBox viewport = getViewportBox();
    snapToWholePixels(command, m_matrix,
                      static_cast<float>(viewport.width) / static_cast<float>(m_logicalWidth),
                      static_cast<float>(viewport.height) / static_cast<float>(m_logicalHeight));
    command.depth = transformPoint(m_matrix, anchor).z;
    std::memcpy(command.matrix, m_matrix, sizeof(m_matrix));
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    queue(command);
}

// ---- clipping ----------------------------------------------------------------------------------

void GLGraphics::setClipRect(const Rect& rect) {
    m_clip[0] = rect.x1 / m_scale;
    m_clip[1] = rect.y1 / m_scale;
    m_clip[2] = rect.x2 / m_scale;
    m_clip[3] = rect.y2 / m_scale;
    if (m_clip[0] > m_clip[2]) {
        m_clip[2] = m_clip[0];
    }
    if (m_clip[1] > m_clip[3]) {
        m_clip[3] = m_clip[1];
    }
}

void GLGraphics::setClipRectTransformed(const Rect& rect) {
    const Vector3 topLeft = transformPoint(m_matrix, Vector3(rect.x1, rect.y1, 0.0f));
    const Vector3 bottomRight = transformPoint(m_matrix, Vector3(rect.x2, rect.y2, 0.0f));
    setClipRect(Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
}

void GLGraphics::clearClipRect() {
    for (float& value : m_clip) {
        value = -1.0f;
    }
}

// ---- images and fonts --------------------------------------------------------------------------

Image* GLGraphics::createImage(const void* pixels, int /*byteCount*/, int width, int height,
                               int pitch) {
    // Laid out as the texture will be: the image's own size where the driver takes any.
    const bool anySize = m_anySizeTextures.load();
    const int texWidth = anySize ? width : GLImage::paddedSide(width);
    const int texHeight = anySize ? height : GLImage::paddedSide(height);
    const size_t texPitch = static_cast<size_t>(texWidth) * 4;
    uint8_t* buffer = new uint8_t[texPitch * static_cast<size_t>(texHeight)]();
    const uint8_t* source = static_cast<const uint8_t*>(pixels);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (width == texWidth && height == texHeight && static_cast<size_t>(pitch) == rowBytes) {
        std::memcpy(buffer, source, rowBytes * static_cast<size_t>(height));
    } else {
        for (int row = 0; row < height; ++row) {
            std::memcpy(buffer + texPitch * static_cast<size_t>(row),
                        source + static_cast<size_t>(pitch) * static_cast<size_t>(row), rowBytes);
        }
    }
    GLImage* image = new GLImage(this, buffer, width, height, texWidth, texHeight);
    std::lock_guard<std::mutex> lock(m_imageLock);
    m_images.push_back(image);
    return image;
}

Font* GLGraphics::getFont(const String& name, int size) {
    const String path = m_resourceDir + name;
    for (GLFont* font : m_fonts) {
        if (font->matches(path, size)) {
            font->addRef();
            return font;
        }
    }
    GLFont* font = new GLFont(this, path, size);
    if (m_scale != 1.0f) {
        font->setScale(m_scale);
    }
    m_fonts.push_back(font);
    return font;
}

void GLGraphics::removeFont(GLFont* font) {
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        it = (*it == font) ? m_fonts.erase(it) : it + 1;
    }
}

void GLGraphics::removeImage(GLImage* image) {
    std::lock_guard<std::mutex> lock(m_imageLock);
    for (auto it = m_images.begin(); it != m_images.end();) {
        it = (*it == image) ? m_images.erase(it) : it + 1;
    }
}

GLGraphics::MemoryUse GLGraphics::getMemoryUse() {
    MemoryUse use;
    {
        std::lock_guard<std::mutex> lock(m_imageLock);
        for (const GLImage* image : m_images) {
            ++use.images;
            const size_t texels = static_cast<size_t>(image->getTextureWidth()) *
                                  static_cast<size_t>(image->getTextureHeight());
            const size_t own =
                static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
            if (image->getPixels() != nullptr) {
                use.imagePixelsHeld += texels * 4;
            }
            if (image->getTexture() != 0) {
                use.imageTextures += texels * 4;
                use.imagePadding += (texels - own) * 4;
                // Kept in order, largest first.
                MemoryUse::Largest entry{texels * 4, image->getWidth(), image->getHeight()};
                for (MemoryUse::Largest& slot : use.largest) {
                    if (entry.bytes > slot.bytes) {
                        std::swap(entry, slot);
                    }
                }
            }
        }
    }
    for (const Picture& p : m_pictures) {
        if (p.live && p.texture != 0) {
            ++use.pictures;
            use.pictureTextures +=
                static_cast<size_t>(p.textureWidth) * static_cast<size_t>(p.textureHeight) * 4;
        }
    }
    for (GLFont* font : m_fonts) {
        use.texts += font->getCachedTextCount();
        use.textTextures += font->getTextTextureBytes();
        use.glyphBitmaps += font->getGlyphBytes();
    }
    return use;
}

int GLGraphics::getLiveImageCount() {
    std::lock_guard<std::mutex> lock(m_imageLock);
    return static_cast<int>(m_images.size());
}

// ---- frame -------------------------------------------------------------------------------------

void GLGraphics::clear() {
    m_regionFrame = false;
    m_cutToRegion = false;
    m_depthNeeded = false;
    if (m_hasContext) {
        m_driver->clearBuffers();
    }
    m_queue.clear();
    deleteRetiredTextures();
}

bool GLGraphics::clearRegion(const Rect& logicalRect) {
    RegionList regions;
    regions.add(logicalRect);
    return clearRegions(regions);
}

bool GLGraphics::clearRegions(const RegionList& regions) {
    if (!m_hasContext || !m_driver->canCopySubBuffer()) {
        return false;
    }
    m_queue.clear();
    deleteRetiredTextures();
    m_depthNeeded = false;
    m_regionFrame = true;
    m_cutToRegion = m_backHoldsPicture;
    m_regionBoxCount = 0;
    if (!m_backHoldsPicture) {
        m_regionBoxes[0] = PixelBox(0, 0, m_windowWidth, m_windowHeight);
        m_regionBoxCount = 1;
        m_driver->clearBuffers();
        return true;
    }
    // Each box is cleared when present() comes to draw it, so that one box overlapping another
    // is drawn over its own cleared pixels, never over what the other drew.
    for (int i = 0; i < regions.size(); ++i) {
        addRegionBox(PixelBox::covering(regions[i], m_logicalWidth, m_logicalHeight,
                                        getViewportBox(), m_windowWidth, m_windowHeight));
    }
    return true;
}

void GLGraphics::addRegionBox(PixelBox box) {
    if (box.isEmpty()) {
        return;
    }
    for (int i = 0; i < m_regionBoxCount;) {
        if (m_regionBoxes[i].contains(box)) {
            return;
        }
        if (box.contains(m_regionBoxes[i])) {
            m_regionBoxes[i] = m_regionBoxes[m_regionBoxCount - 1];
            --m_regionBoxCount;
            continue;
        }
        ++i;
    }
    if (m_regionBoxCount < RegionList::kCapacity) {
        m_regionBoxes[m_regionBoxCount++] = box;
        return;
    }
    // More boxes than a region list holds cannot come from one; join with the last to stay safe.
    m_regionBoxes[m_regionBoxCount - 1] = m_regionBoxes[m_regionBoxCount - 1].join(box);
}

PixelBox GLGraphics::clipBox(const float* clip) const {
    // GL's y grows upward from the bottom of the viewport.
    const float viewportHeight = static_cast<float>(m_logicalHeight) / m_scale;
    return PixelBox(static_cast<int>(clip[0]) + static_cast<int>(m_viewportOffset.x),
                    static_cast<int>(viewportHeight) - static_cast<int>(clip[3]) +
                        static_cast<int>(m_viewportOffset.y),
                    static_cast<int>(clip[2] - clip[0] + 1.0f),
                    static_cast<int>(clip[3] - clip[1] + 1.0f));
}

PixelBox GLGraphics::reachOf(const DrawCommand& command) const {
    if (command.picture != 0) {
        return pictureArea(command.clip);
    }
    // The quad's corners through its matrix give its bounds in logical units.
    const float* const q = command.quad;
    const Vector3 corners[4] = {transformPoint(command.matrix, Vector3(q[0], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[3], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[0], q[3], 0.0f))};
    Rect bounds(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vector3& corner : corners) {
        bounds = Rect::bounding(bounds, Rect(corner.x, corner.y, corner.x, corner.y));
    }
    // One pixel more on every side, so that rounding can never drop a quad that reaches in.
    const PixelBox box = PixelBox::covering(bounds, m_logicalWidth, m_logicalHeight,
                                            getViewportBox(), m_windowWidth, m_windowHeight);
    const PixelBox reach(box.x - 1, box.y - 1, box.width + 2, box.height + 2);
    // The scissor cuts it to its clip in every box (a picture stretched under the window and
    // clipped to each margin around the board reaches only that margin).
    return isNoClip(command.clip) ? reach : reach.intersect(clipBox(command.clip));
}

void GLGraphics::setScissorBox(const PixelBox& box) {
    m_driver->setScissor(box.x, box.y, box.width, box.height);
}

void GLGraphics::deleteRetiredTextures() {
    if (m_hasContext) {
        for (const uint32_t texture : m_retiredTextures) {
            m_driver->deleteTexture(texture);
        }
    }
    m_retiredTextures.clear();
}

void GLGraphics::present() {
    if (!m_hasContext) {
        return;
    }
    // The heap is handed back once a burst of uploads is over (nothing let go since the last
    // frame), and in the middle of a long one: the decoded pictures let go lie between what
    // stays, and glibc returns only the free memory at the heap's top by itself.
    if (m_releasedBytes >= kTrimAfterBytes ||
        (m_releasedBytes > 0 && m_releasedBytes == m_releasedBeforeFrame)) {
        m_releasedBytes = 0;
        malloc_trim(0);
    }
    m_releasedBeforeFrame = m_releasedBytes;
    if (m_regionFrame && m_regionBoxCount == 0) {
        // Nothing of the frame lands in the window; the window already shows the rest.
        m_regionFrame = false;
        m_cutToRegion = false;
        if (m_captureRequested) {
            captureFrame();
        }
        return;
    }
    pushMatrix();
    // Drawn in ascending depth, quads whose fragments lie at that very depth always pass a
    // less-or-equal test: the test is left off for such a frame, and costs nothing.
    if (m_depthNeeded != m_depthTestOn) {
        m_depthTestOn = m_depthNeeded;
        m_driver->setEnabled(RenderDriver::Capability::DepthTest, m_depthTestOn);
    }
    m_driver->setEnabled(RenderDriver::Capability::Scissor, m_cutToRegion);
    bool scissorOn = m_cutToRegion;
    if (m_cutToRegion) {
        for (int i = 0; i < m_regionBoxCount; ++i) {
            scissorOn = drawQueue(m_regionBoxes[i], scissorOn);
        }
    } else {
        scissorOn = drawQueue(PixelBox(0, 0, m_windowWidth, m_windowHeight), scissorOn);
    }
    if (scissorOn) {
        m_driver->setEnabled(RenderDriver::Capability::Scissor, false);
    }
    popMatrix();
    finishCaptures();
    if (m_captureRequested) {
        captureFrame();
    }
    m_lastFrameCut = m_cutToRegion;
    m_lastFramePixels = static_cast<long>(m_windowWidth) * m_windowHeight;
    if (m_cutToRegion) {
        m_lastFramePixels = 0;
        for (int i = 0; i < m_regionBoxCount; ++i) {
            m_lastFramePixels +=
                static_cast<long>(m_regionBoxes[i].width) * m_regionBoxes[i].height;
        }
    }
    ++m_shownFrames;
    if (m_regionFrame) {
        m_regionFrame = false;
        m_cutToRegion = false;
        m_lastShown = m_regionBoxes[0];
        for (int i = 0; i < m_regionBoxCount; ++i) {
            const PixelBox& box = m_regionBoxes[i];
            m_driver->copySubBuffer(box.x, box.y, box.width, box.height);
            m_lastShown = m_lastShown.join(box);
        }
        m_backHoldsPicture = true;
        return;
    }
    m_driver->swapBuffers();
    m_lastShown = PixelBox(0, 0, m_windowWidth, m_windowHeight);
    m_backHoldsPicture = false;
}

const GLGraphics::Queued* GLGraphics::findCover(const PixelBox& box) const {
    if (m_depthTestOn) {
        return nullptr;
    }
    const Queued* cover = nullptr;
    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            const DrawCommand& command = queued.command;
            if (command.picture != 0) {
                // A picture taken here needs what is drawn under it.
                cover = nullptr;
                continue;
            }
            const float* const m = command.matrix;
            if (!command.opaque || m[1] != 0.0f || m[4] != 0.0f || m[3] != 0.0f || m[7] != 0.0f ||
                m[15] != 1.0f) {
                continue;
            }
            const float* const q = command.quad;
            const Vector3 a = transformPoint(m, Vector3(q[0], q[1], 0.0f));
            const Vector3 b = transformPoint(m, Vector3(q[2], q[3], 0.0f));
            PixelBox filled =
                PixelBox::filledBy(Rect(a.x, a.y, b.x, b.y), m_logicalWidth, m_logicalHeight,
                                   getViewportBox(), m_windowWidth, m_windowHeight);
            if (!isNoClip(command.clip)) {
                filled = filled.intersect(clipBox(command.clip));
            }
            if (!box.isEmpty() && filled.contains(box)) {
                cover = &queued;
            }
        }
    }
    return cover;
}

bool GLGraphics::drawQueue(const PixelBox& box, bool scissorOn) {
    // What an opaque quad over the whole box hides, the clear included, is not drawn.
    const Queued* cover = nullptr;
    if (m_cutToRegion) {
        setScissorBox(box);
        cover = findCover(box);
        if (cover == nullptr && m_depthTestOn) {
            m_driver->clearBuffers();
        } else if (cover == nullptr) {
            m_driver->clearColour();
        }
    }
    m_driver->setEnabled(RenderDriver::Capability::Texture2D, false);
    float identity[16];
    setIdentity(identity);
    // Whatever the last pass loaded, the first batch compares against the identity.
    m_driver->loadModelview(identity);

    bool inBatch = false;
    uint32_t lastTexture = 0;
    bool lastOpaque = false;
    float lastMatrix[16];
    std::memcpy(lastMatrix, identity, sizeof(identity));
    float lastClip[4] = {-1, -1, -1, -1};

    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            if (cover != nullptr) {
                if (&queued != cover) {
                    continue;
                }
                cover = nullptr;
            }
            if (m_cutToRegion && queued.reach.intersect(box).isEmpty()) {
                continue;
            }
            const DrawCommand& command = queued.command;
            if (command.picture != 0) {
                if (inBatch) {
                    m_driver->endQuads();
                    inBatch = false;
                }
                runCapture(command, box);
                if (lastTexture != 0) {
                    m_driver->bindTexture(lastTexture);
                }
                continue;
            }
            const bool sameMatrix = matricesEqual(command.matrix, lastMatrix);
            const bool sameClip = clipsEqual(command.clip, lastClip);
            if (!(inBatch && command.texture == lastTexture && sameMatrix && sameClip &&
                  command.opaque == lastOpaque)) {
                if (inBatch) {
                    m_driver->endQuads();
                }
                if (command.opaque != lastOpaque) {
                    lastOpaque = command.opaque;
                    m_driver->setEnabled(RenderDriver::Capability::Blend, !lastOpaque);
                }
                if (command.texture != lastTexture) {
                    if (lastTexture == 0) {
                        m_driver->setEnabled(RenderDriver::Capability::Texture2D, true);
                    }
                    if (command.texture == 0) {
                        m_driver->setEnabled(RenderDriver::Capability::Texture2D, false);
                    } else {
                        m_driver->bindTexture(command.texture);
                    }
                    lastTexture = command.texture;
                }
                if (!sameMatrix) {
                    std::memcpy(lastMatrix, command.matrix, sizeof(lastMatrix));
                    m_driver->loadModelview(lastMatrix);
                }
                if (!sameClip) {
                    std::memcpy(lastClip, command.clip, sizeof(lastClip));
                    if (m_cutToRegion) {
                        // The scissor stays on: a clip only narrows the box further.
                        setScissorBox(isNoClip(lastClip) ? box : clipBox(lastClip).intersect(box));
                    } else if (isNoClip(lastClip)) {
                        m_driver->setEnabled(RenderDriver::Capability::Scissor, false);
                        scissorOn = false;
                    } else {
                        setScissorBox(clipBox(lastClip));
                        m_driver->setEnabled(RenderDriver::Capability::Scissor, true);
                        scissorOn = true;
                    }
                }
                inBatch = true;
                m_driver->beginQuads();
            }
            m_driver->quad(command.color, command.texRect, command.quad);
        }
    }
    if (inBatch) {
        m_driver->endQuads();
    }
    if (lastOpaque) {
        m_driver->setEnabled(RenderDriver::Capability::Blend, true);
    }
    return scissorOn;
}

// ---- kept pictures -----------------------------------------------------------------------------

int32_t GLGraphics::createPicture() {
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        if (!m_pictures[i].live) {
            m_pictures[i] = Picture();
            m_pictures[i].live = true;
            return static_cast<int32_t>(i) + 1;
        }
    }
    m_pictures.emplace_back();
    m_pictures.back().live = true;
    return static_cast<int32_t>(m_pictures.size());
}

void GLGraphics::deletePicture(int32_t picture) {
    Picture* p = pictureAt(picture);
    if (p == nullptr) {
        return;
    }
    if (p->texture != 0) {
        // A queued quad may still show it this frame.
        deleteTextureAfterFrame(p->texture);
    }
    *p = Picture();
}

bool GLGraphics::hasPictures() const {
    for (const Picture& p : m_pictures) {
        if (p.live) {
            return true;
        }
    }
    return false;
}

GLGraphics::Picture* GLGraphics::pictureAt(int32_t picture) {
    if (picture <= 0 || static_cast<size_t>(picture) > m_pictures.size() ||
        !m_pictures[static_cast<size_t>(picture) - 1].live) {
        return nullptr;
    }
    return &m_pictures[static_cast<size_t>(picture) - 1];
}

const GLGraphics::Picture* GLGraphics::pictureAt(int32_t picture) const {
    return const_cast<GLGraphics*>(this)->pictureAt(picture);
}

bool GLGraphics::isPictureValid(int32_t picture) const {
    const Picture* p = pictureAt(picture);
    return p != nullptr && p->valid && p->dirtyCount == 0;
}

uint32_t GLGraphics::getPictureTexture(int32_t picture) const {
    const Picture* p = pictureAt(picture);
    return p != nullptr ? p->texture : 0;
}

PixelBox GLGraphics::pictureArea(const float* clip) const {
    const PixelBox window(0, 0, m_windowWidth, m_windowHeight);
    return (isNoClip(clip) ? getViewportBox() : clipBox(clip)).intersect(window);
}

bool GLGraphics::drawPicture(int32_t picture) {
    const Picture* p = pictureAt(picture);
    if (p == nullptr || !m_hasContext || !p->valid || p->dirtyCount > 0 || p->texture == 0) {
        return false;
    }
    const PixelBox area = pictureArea(m_clip);
    if (area.isEmpty() || !(area == p->box)) {
        return false;
    }
    // The quad's corners on the box's pixel edges, as the projection and viewport map logical
    // units to pixels, so each pixel samples its own texel.
    const PixelBox viewport = getViewportBox();
    const float unitsX = static_cast<float>(m_logicalWidth) / static_cast<float>(viewport.width);
    const float unitsY = static_cast<float>(m_logicalHeight) / static_cast<float>(viewport.height);
    const auto logicalX = [&](int x) { return static_cast<float>(x - viewport.x) * unitsX; };
    const auto logicalY = [&](int y) {
        return static_cast<float>(viewport.y + viewport.height - y) * unitsY;
    };
    DrawCommand command;
    command.depth = transformPoint(m_matrix, Vector3(0.0f, 0.0f, 0.0f)).z;
    command.texture = p->texture;
    command.texRect[0] = 0.0f;
    command.texRect[1] = static_cast<float>(area.height) / static_cast<float>(p->textureHeight);
    command.texRect[2] = static_cast<float>(area.width) / static_cast<float>(p->textureWidth);
    command.texRect[3] = 0.0f;
    command.quad[0] = logicalX(area.x);
    command.quad[1] = logicalY(area.y + area.height);
    command.quad[2] = logicalX(area.x + area.width);
    command.quad[3] = logicalY(area.y);
    setIdentity(command.matrix);
    command.matrix[14] = command.depth;
    for (float& c : command.color) {
        c = 1.0f;
    }
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    command.opaque = true;
    queue(command);
    return true;
}

void GLGraphics::capturePicture(int32_t picture) {
    if (picture <= 0) {
        return;
    }
    DrawCommand command;
    command.depth = transformPoint(m_matrix, Vector3(0.0f, 0.0f, 0.0f)).z;
    command.picture = picture;
    std::memcpy(command.matrix, m_matrix, sizeof(m_matrix));
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    queue(command);
}

void GLGraphics::invalidatePicture(int32_t picture, const Rect& logicalRect) {
    Picture* p = pictureAt(picture);
    if (p == nullptr || !p->valid) {
        return;
    }
    const PixelBox box = PixelBox::covering(logicalRect, m_logicalWidth, m_logicalHeight,
                                            getViewportBox(), m_windowWidth, m_windowHeight)
                             .intersect(p->box);
    if (box.isEmpty()) {
        return;
    }
    for (int i = 0; i < p->dirtyCount; ++i) {
        if (p->dirty[i].contains(box)) {
            return;
        }
    }
    if (p->dirtyCount == Picture::kMaxDirty) {
        p->valid = false;
        p->dirtyCount = 0;
        return;
    }
    p->dirty[p->dirtyCount] = box;
    p->dirtyTaken[p->dirtyCount] = false;
    ++p->dirtyCount;
}

void GLGraphics::invalidatePictures() {
    for (Picture& p : m_pictures) {
        p.valid = false;
        p.dirtyCount = 0;
    }
}

void GLGraphics::forgetPictures(bool texturesLost) {
    for (Picture& p : m_pictures) {
        if (!p.live) {
            continue;
        }
        if (texturesLost && p.texture != 0) {
            m_driver->deleteTexture(p.texture);
            p.texture = 0;
        }
        p.valid = false;
        p.dirtyCount = 0;
        p.box = PixelBox();
    }
}

void GLGraphics::runCapture(const DrawCommand& command, const PixelBox& passBox) {
    Picture* p = pictureAt(command.picture);
    const PixelBox area = pictureArea(command.clip);
    if (p == nullptr || area.isEmpty()) {
        return;
    }
    if (p->texture == 0 || !(p->box == area)) {
        if (p->texture == 0) {
            p->texture = m_driver->createTexture();
        }
        const bool anySize = m_anySizeTextures.load();
        p->textureWidth = anySize ? area.width : GLImage::paddedSide(area.width);
        p->textureHeight = anySize ? area.height : GLImage::paddedSide(area.height);
        m_driver->bindTexture(p->texture);
        m_driver->defineCopyTexture(p->textureWidth, p->textureHeight);
        p->box = area;
        p->valid = false;
        p->dirtyCount = 0;
    }
    m_driver->bindTexture(p->texture);
    const auto copy = [this, p](const PixelBox& part) {
        if (!part.isEmpty()) {
            m_driver->copyToTexture(part.x - p->box.x, part.y - p->box.y, part.x, part.y,
                                    part.width, part.height);
        }
    };
    if (!p->valid) {
        // Only a frame that repaints the whole picture can make it whole; a part of it would
        // be copied for nothing.
        if (passBox.contains(area)) {
            copy(area);
            p->takenWhole = true;
        }
        return;
    }
    for (int i = 0; i < p->dirtyCount; ++i) {
        copy(p->dirty[i].intersect(passBox).intersect(area));
        if (passBox.contains(p->dirty[i])) {
            p->dirtyTaken[i] = true;
        }
    }
}

void GLGraphics::finishCaptures() {
    for (Picture& p : m_pictures) {
        if (!p.live) {
            continue;
        }
        if (p.takenWhole) {
            p.takenWhole = false;
            p.valid = true;
            p.dirtyCount = 0;
            continue;
        }
        int kept = 0;
        for (int i = 0; i < p.dirtyCount; ++i) {
            if (!p.dirtyTaken[i]) {
                p.dirty[kept] = p.dirty[i];
                p.dirtyTaken[kept] = false;
                ++kept;
            }
        }
        p.dirtyCount = kept;
    }
}

void GLGraphics::captureFrame() {
    m_captureRequested = false;
    const int width = m_windowWidth;
    const int height = m_windowHeight;
    if (width <= 0 || height <= 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    m_driver->readPixels(0, 0, width, height, bottomUp.data());
    m_capture.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(m_capture.data() + rowBytes * static_cast<size_t>(row),
                    bottomUp.data() + rowBytes * static_cast<size_t>(height - 1 - row), rowBytes);
    }
    m_captureWidth = width;
    m_captureHeight = height;
    m_hasCapture = true;
}

bool GLGraphics::takeCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_hasCapture) {
        return false;
    }
    m_hasCapture = false;
    rgba.swap(m_capture);
    m_capture.clear();
    width = m_captureWidth;
    height = m_captureHeight;
    return true;
}

std::vector<DrawCommand> GLGraphics::getQueuedCommands() const {
    std::vector<DrawCommand> commands;
    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            commands.push_back(queued.command);
        }
    }
    return commands;
}
