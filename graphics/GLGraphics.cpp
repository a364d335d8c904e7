/*
 * Turns drawing calls into a queue of textured or plain quads in logical units and has a driver
 * draw and show them. A frame starts with clear(), or with clearRegions() when only some boxes
 * changed; the drawing calls then add commands that carry their own matrix, colour, clip and
 * depth, and present() draws the queue and shows the result. setVideoMode() works out the
 * letterbox that scales logical units to window pixels, which clips, fonts and viewport share, and
 * it rebuilds driver state and textures around a change. Textures that a queued quad may still
 * name are deleted at the start of the next frame. The image list has a lock of its own; the
 * queue, fonts and pictures have none.
 */
#include "graphics/GLGraphics.h"

#include <malloc.h>

#include <cmath>
#include <cstring>
#include <list>

#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/GLFont.h"
#include "graphics/GLImage.h"
#include "graphics/Letterbox.h"
#include "graphics/Matrix.h"
#include "graphics/RendererChoice.h"
#include "graphics/Sprite.h"
#include "graphics/VideoHost.h"

namespace {

const float kClearColour[4] = {0.0f, 0.0f, 0.25f, 0.0f};

// Decoded pixels let go since the heap was last trimmed, past which the next frame trims it.
constexpr size_t kTrimAfterBytes = 4u << 20;

} // namespace

// A driver passed in is used but not owned. With a null one, a driver is chosen and owned here,
// together with a spare that the first setVideoMode may turn to. Both must be in place before that
// call, which questions m_driver at once.
GLGraphics::GLGraphics(const String& resourceDir, int logicalWidth, int logicalHeight,
                       bool fullScreen, RenderDriver* driver, VideoHost* host)
    : m_logicalWidth(logicalWidth), m_logicalHeight(logicalHeight), m_resourceDir(resourceDir),
      m_viewportOffset(0.0f, 0.0f, 0.0f), m_driver(driver), m_host(host) {
    setIdentity(m_matrix);
    if (m_driver == nullptr) {
        const RendererChoice choice = RendererChoice::make();
        m_ownedDriver = choice.makeDriver();
        m_driver = m_ownedDriver.get();
        m_otherDriver = choice.makeFallbackDriver();
    }
    if (fullScreen) {
        setVideoMode(-1, -1);
    } else {
        setVideoMode(logicalWidth, logicalHeight);
    }
}

// Only the lists are emptied: fonts and images are held as plain pointers and are not deleted
// here.
GLGraphics::~GLGraphics() {
    m_queue.clear();
    m_pictures.clear();
    m_fonts.clear();
    std::lock_guard<std::mutex> lock(m_imageLock);
    m_images.clear();
}

// ---- video mode ------------------------------------------------------------------------------

void GLGraphics::setVideoMode(int width, int height) {
    // Full screen is asked for by -1 in both values; a single -1 counts as a windowed size.
    const bool fullScreen = width == -1 && height == -1;
    // Only a switch between windowed and full screen needs a new window; a windowed resize keeps
    // the window, its context and every texture in it.
    const bool restart = m_video.needsRestart(fullScreen);
    if (m_host != nullptr) {
        m_host->prepareVideoMode(fullScreen, restart, width, height);
    }

    // A GL restart loses every texture with its context; a driver whose textures are its own
    // keeps them.
    const bool texturesLost = restart && !m_driver->texturesOutliveVideo();
    // Whatever must be deleted or read back goes first, while the old context is still there.
    // Fonts drop their caches even on a plain resize, since their pixels were made for the old
    // scale.
    if (m_video.hasContext()) {
        deleteRetiredTextures();
        for (GLFont* font : m_fonts) {
            font->forgetCaches();
        }
        m_pictures.forget(*m_driver, texturesLost);
        if (texturesLost) {
            // The restart loses every texture: the images are read back first, to be uploaded
            // again in the new context.
            std::lock_guard<std::mutex> lock(m_imageLock);
            for (GLImage* image : m_images) {
                image->holdPixels();
                image->deleteTexture();
            }
        }
    }

    if (m_video.needsStart(restart)) {
        // Where there was a context, the list is already empty. Without one, the old names are
        // dropped undeleted: a new context hands out names afresh, and an old one could then name
        // a new texture.
        if (texturesLost) {
            m_retiredTextures.clear();
        }
        m_video.start(*m_driver, m_host, restart);
    }

    const bool resized = m_video.set(
        *m_driver, width, height, fullScreen, m_logicalWidth, m_logicalHeight,
        [this](int tryWidth, int tryHeight) {
            computeLetterbox(tryWidth, tryHeight);
            // The letterbox comes first because it sets the m_scale that fonts rasterise at. With
            // size 20 and a scale of 0.5, the face is set to 40 pixels.
            for (GLFont* font : m_fonts) {
                font->setScale(m_scale);
            }
        },
        m_otherDriver.get());
    // If the spare took over, it must become m_driver before the lines below ask about textures or
    // set state. Only a driver chosen by the constructor comes with a spare.
    if (m_video.tookOtherDriver()) {
        m_ownedDriver = std::move(m_otherDriver);
        m_driver = m_ownedDriver.get();
    }
    // The spare is offered to one mode change only; later calls hand over null.
    m_otherDriver.reset();
    // The back buffer no longer matches the window, so any region frame under way is called off
    // and the next one draws the whole window.
    m_regionFrame = false;
    m_cutToRegion = false;
    m_backHoldsPicture = false;
    // Asked again because the driver may just have changed; createImage lays out its buffers by
    // the first answer.
    m_anySizeTextures = m_driver->hasAnySizeTextures();
    m_largestTexture = m_driver->largestTextureSide();
    // A new context starts with default state and a new letterbox needs a new viewport, so all of
    // it is set again, after the size and the driver are settled.
    setGLState();
    if (resized) {
        // Some GL drivers (Mesa's software rasteriser) pick up the new window size only at a
        // buffer swap; without one the next frame would be drawn, and cut, at the old size.
        m_driver->clearBuffers();
        m_driver->swapBuffers();
    }
    if (texturesLost) {
        std::lock_guard<std::mutex> lock(m_imageLock);
        for (GLImage* image : m_images) {
            image->upload();
        }
    }
    // The host is told last, when the driver and the window size are final.
    if (m_host != nullptr) {
        m_host->rendererChosen(m_driver->rendererName());
        m_host->presentWayChosen(m_driver->presentWay());
        m_host->videoModeSet(m_video.isFullScreen(), m_video.getWindowWidth(),
                             m_video.getWindowHeight());
    }
}

// m_scale is logical units per window pixel: setClipRect divides by it to reach pixels, and fonts
// multiply pixel measures by it to reach logical units.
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
    // present() switches the depth test only where this record differs from what the queue needs,
    // so it has to match the driver's real state.
    m_depthTestOn = true;
    m_driver->setClearColour(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    m_driver->setClearDepth(1.0f);
}

// Fractions are cut off, not rounded: an offset of 10.7 starts the box at pixel 10. drawTextLine
// takes its pixel ratio from this same box, so that text is snapped to the grid the driver really
// draws on.
PixelBox GLGraphics::getViewportBox() const {
    return PixelBox(static_cast<int>(m_viewportOffset.x), static_cast<int>(m_viewportOffset.y),
                    static_cast<int>(m_viewportWidth), static_cast<int>(m_viewportHeight));
}

WindowPixels GLGraphics::windowPixels() const {
    WindowPixels pixels;
    pixels.logicalWidth = m_logicalWidth;
    pixels.logicalHeight = m_logicalHeight;
    pixels.scale = m_scale;
    pixels.offset = m_viewportOffset;
    pixels.viewport = getViewportBox();
    pixels.windowWidth = m_video.getWindowWidth();
    pixels.windowHeight = m_video.getWindowHeight();
    return pixels;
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

// A pop without a matching push leaves the current matrix as it is.
void GLGraphics::popMatrix() {
    if (m_matrixStack.empty()) {
        return;
    }
    std::memcpy(m_matrix, m_matrixStack.back().data(), sizeof(m_matrix));
    m_matrixStack.pop_back();
}

// Matrices are column-major as in OpenGL, so the offset sits in elements 12 to 14. The product is
// written over one of its own operands, here and in rotate, scale and drawLine, so
// multiplyMatrices has to allow that.
void GLGraphics::translate(const Vector3& offset) {
    float t[16];
    setIdentity(t);
    t[12] = offset.x;
    t[13] = offset.y;
    t[14] = offset.z;
    multiplyMatrices(m_matrix, t, m_matrix);
}

// Going through degrees matters at the last digits: 6.28318 is a little less than a full turn, yet
// becomes 360 degrees and so a full turn. Turning directly by the radians would give slightly
// different corners.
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
    // Only a region frame's cut needs to know where the command lands.
    if (m_cutToRegion) {
        m_queue.add(command, windowPixels(), m_regionBoxes, m_regionBoxCount);
    } else {
        m_queue.add(command, WindowPixels(), nullptr, 0);
    }
}

// The anchor is the point of the quad that lands on the matrix's origin: an anchor of (5, 5) in a
// 20 by 10 quad gives corners (-5, -5) and (15, 5). Matrix and clip are copied into the command,
// so later changes to either do not reach quads already queued. The whole quad has one depth, the
// anchor's z through the matrix.
void GLGraphics::queueQuad(uint32_t texture, const float* texRect, const Vector3& anchor,
                           const Vector3& size, const Color& colour) {
    DrawCommand command;
    command.depth = transformPoint(m_matrix, anchor).z;
    command.texture = texture;
    std::memcpy(command.texRect, texRect, sizeof(command.texRect));
    command.quad[0] = -anchor.x;
    command.quad[1] = -anchor.y;
    command.quad[2] = size.x - anchor.x;
    command.quad[3] = size.y - anchor.y;
    std::memcpy(command.matrix, m_matrix, sizeof(m_matrix));
    command.colour[0] = colour.r;
    command.colour[1] = colour.g;
    command.colour[2] = colour.b;
    command.colour[3] = colour.a;
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    // Queued through the virtual method, so that a FrameSketch gets the same command and can note
    // it instead of having it drawn.
    queue(command);
}

// The source is in fractions of the image, 0 to 1. Bit 1 of flip mirrors left and right, bit 2 top
// and bottom, done by swapping texture coordinates while the quad's corners stay in order.
void GLGraphics::drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                                     const Rect& source, int flip, const Color& colour) {
    GLImage* glImage = static_cast<GLImage*>(image);
    // What of the part shows: the quad is cut to it, its texture coordinates cut with it, so
    // every pixel it still covers samples what the whole quad gives it, and the pixels it no
    // longer covers were given nothing.
    Rect visible = source;
    // Cutting divides by the source's width and height, so an empty or reversed source skips it,
    // as does a flip outside 0 to 3, and the quad is queued whole.
    const bool ordered = source.x1 < source.x2 && source.y1 < source.y2 && flip >= 0 && flip <= 3;
    if (ordered && !glImage->visiblePart(source, visible)) {
        return;
    }
    // Fractions of the image are not yet texture coordinates: where createImage padded the sides,
    // the image fills only part of its texture.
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
    // With nothing to cut, the coordinates go on untouched, without the rounding that the
    // arithmetic below could bring.
    if (!ordered || (visible.x1 == source.x1 && visible.y1 == source.y1 &&
                     visible.x2 == source.x2 && visible.y2 == source.y2)) {
        queueQuad(glImage->getTexture(), texRect, anchor, size, colour);
        return;
    }
    // Fractions of the quad's width and height, left to right and top to bottom; a mirrored
    // side takes them from the other end.
    float gx1 = (visible.x1 - source.x1) / (source.x2 - source.x1);
    float gx2 = (visible.x2 - source.x1) / (source.x2 - source.x1);
    float gy1 = (visible.y1 - source.y1) / (source.y2 - source.y1);
    float gy2 = (visible.y2 - source.y1) / (source.y2 - source.y1);
    // The fractions were measured on the unmirrored image. If 0.2 to 0.5 of it shows, a mirrored
    // quad has those pixels at 0.5 to 0.8 of its width.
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
    // texRect is already swapped for the flip, so walking it by the quad's fractions gives
    // mirrored coordinates by itself. In that example, where the texture is as wide as the image,
    // it runs from 1 to 0, and 0.5 and 0.8 along it give 0.5 and 0.2.
    const auto along = [](float from, float to, float g) { return from + (to - from) * g; };
    const float cut[4] = {along(texRect[0], texRect[2], gx1), along(texRect[1], texRect[3], gy1),
                          along(texRect[0], texRect[2], gx2), along(texRect[1], texRect[3], gy2)};
    // Moving the anchor keeps the cut piece where it was in the whole quad. For a width of 100 and
    // an anchor of 30, the whole quad spans -30 to 70; fractions 0.5 to 0.8 give an anchor of -20
    // and a width of 30, so the piece spans 20 to 50.
    queueQuad(glImage->getTexture(), cut,
              Vector3(anchor.x - gx1 * size.x, anchor.y - gy1 * size.y, anchor.z),
              Vector3((gx2 - gx1) * size.x, (gy2 - gy1) * size.y, 0.0f), colour);
}

void GLGraphics::drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                               const Color& colour) {
    // The part keeps the image's own scale: a quarter of an image 64 wide is drawn 16 units wide.
    const Vector3 size(static_cast<float>(image->getWidth()) * (source.x2 - source.x1),
                       static_cast<float>(image->getHeight()) * (source.y2 - source.y1), 0.0f);
    drawImagePartScaled(image, anchor, size, source, flip, colour);
}

void GLGraphics::drawImage(Image* image, const Vector3& anchor, int flip, const Color& colour) {
    drawImagePart(image, anchor, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip, colour);
}

void GLGraphics::drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                                 const Color& colour) {
    drawImagePartScaled(image, anchor, size, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip, colour);
}

void GLGraphics::drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                                int flip) {
    drawImageTiledPart(image, anchor, area, Rect(0.0f, 0.0f, 1.0f, 1.0f), flip, kWhite);
}

// Tiles are laid row by row in steps of the image's full size, and the last row and column are cut
// to end at the area's edge. With the whole image as source, an area 100 wide and tiles of 40 give
// columns at 0, 40 and 80, the last 20 wide with part.x2 at 0.5.
void GLGraphics::drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                                    const Rect& source, int flip, const Color& colour) {
    const float tileWidth = static_cast<float>(image->getWidth());
    const float tileHeight = static_cast<float>(image->getHeight());
    // A zero step would never reach the end of the area.
    if (area.y <= 0.0f || tileWidth <= 0.0f || tileHeight <= 0.0f) {
        return;
    }
    Rect part = source;
    float rowHeight = tileHeight;
    for (float y = 0.0f; y < area.y; y += rowHeight) {
        // The last column of the row before may have narrowed the part, so each row starts again
        // from the full width. The height needs no such reset, since only the last row is cut.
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
            // queueQuad negates the anchor, so taking x and y away from it moves the tile forward
            // by as much.
            drawImagePart(image, Vector3(anchor.x - x, anchor.y - y, anchor.z), part, flip, colour);
        }
    }
}

void GLGraphics::drawSpriteFrame(Sprite* sprite, int frame, const Vector3& anchor, int flip,
                                 const Color& colour) {
    drawImagePart(sprite->getImage(), anchor, sprite->getFrameRect(frame), flip, colour);
}

void GLGraphics::drawSpriteFrameScaled(Sprite* sprite, int frame, const Vector3& anchor,
                                       const Vector3& size, int flip, const Color& colour) {
    drawImagePartScaled(sprite->getImage(), anchor, size, sprite->getFrameRect(frame), flip,
                        colour);
}

// Texture 0 stands for no texture, so the quad shows its plain colour.
void GLGraphics::fillRect(const Color& colour, const Vector3& anchor, const Vector3& size) {
    const float none[4] = {0, 0, 0, 0};
    queueQuad(0, none, anchor, size, colour);
}

// A line is a filled quad turned so that its x axis follows the direction. Direction (30, 40) has
// length 50, so the turn's cosine and sine are 0.6 and 0.8. A width of 2 makes the quad span -1 to
// 51 along the line and -1 to 1 across it: half a width past either end. As with other quads the
// anchor is negated, so the line starts at minus the anchor.
void GLGraphics::drawLine(const Vector3& direction, const Vector3& anchor, const Color& colour,
                          float width) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                   direction.z * direction.z);
    // A line without length has no direction, and the divisions below would be by zero.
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
    fillRect(colour, Vector3(width / 2.0f, width / 2.0f, 0.0f),
             Vector3(length + width, width, 0.0f));
    popMatrix();
}

void GLGraphics::drawText(String text, Font* font, const Color& colour, const Vector3& anchor) {
    drawTextLines(text, font, colour, anchor, false);
}

void GLGraphics::drawTextCentered(String text, Font* font, const Color& colour,
                                  const Vector3& anchor) {
    drawTextLines(text, font, colour, anchor, true);
}

void GLGraphics::drawTextLines(const String& text, Font* font, const Color& colour,
                               const Vector3& anchor, bool centered) {
    std::list<String> lines;
    text.split('\n', lines);
    Vector3 at = anchor;
    for (const String& line : lines) {
        if (centered) {
            // Worked out from the original anchor for each line, so one line's width does not
            // shift the next. The half is a whole number: a width of 15 gives 7.
            at.x = anchor.x + static_cast<float>(font->getWidth(line) / 2);
        }
        drawTextLine(line, font, colour, at);
        // The anchor moves up so that the next line lands lower.
        at.y -= static_cast<float>(font->getHeight(line) + 3);
    }
}

void GLGraphics::drawTextLine(const String& line, Font* font, const Color& colour,
                              const Vector3& anchor) {
    // An empty line only moves the next one down; there is nothing to rasterise.
    if (line.empty()) {
        return;
    }
    GLFont* glFont = static_cast<GLFont*>(font);
    DrawCommand command;
    // This may rasterise and upload the string on the spot. If the font's text cache is full, the
    // string used longest ago loses its place, and its texture is kept until the frame is done.
    glFont->makeTextQuad(command, line, colour, anchor);
    const PixelBox viewport = getViewportBox();
    // Text textures are sampled at the nearest texel, so a quad lying between pixels could double
    // or drop a row or column of the letters. The two ratios are window pixels per logical unit: a
    // viewport 1280 wide for 640 logical units gives 2.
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
    // The clip is kept in window pixels counted from the viewport's corner, without its offset: at
    // a scale of 0.5, x 100 is stored as 200. It is converted when set, so a clip set before a
    // change of scale keeps the old pixels.
    m_clip[0] = rect.x1 / m_scale;
    m_clip[1] = rect.y1 / m_scale;
    m_clip[2] = rect.x2 / m_scale;
    m_clip[3] = rect.y2 / m_scale;
    // A reversed rectangle becomes an empty one at its first edge, since OpenGL refuses a scissor
    // of negative size.
    if (m_clip[0] > m_clip[2]) {
        m_clip[2] = m_clip[0];
    }
    if (m_clip[1] > m_clip[3]) {
        m_clip[3] = m_clip[1];
    }
}

// Only two opposite corners go through the matrix, so the result is the rectangle's true image
// under moves and positive scales. A mirroring scale reverses the corners, which setClipRect turns
// into an empty clip.
void GLGraphics::setClipRectTransformed(const Rect& rect) {
    const Vector3 topLeft = transformPoint(m_matrix, Vector3(rect.x1, rect.y1, 0.0f));
    const Vector3 bottomRight = transformPoint(m_matrix, Vector3(rect.x2, rect.y2, 0.0f));
    setClipRect(Rect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
}

// -1 in all four places is the mark of no clip.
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
    // Both sides go by the one value read above, so they cannot follow different rules.
    const int texWidth = anySize ? width : GLImage::paddedSide(width);
    const int texHeight = anySize ? height : GLImage::paddedSide(height);
    const size_t texPitch = static_cast<size_t>(texWidth) * 4;
    // The closing brackets zero the buffer, so the padding right of and below a smaller picture is
    // fully transparent.
    uint8_t* buffer = new uint8_t[texPitch * static_cast<size_t>(texHeight)]();
    const uint8_t* source = static_cast<const uint8_t*>(pixels);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // When neither side has gaps between its rows, one copy does for all. Otherwise each row is
    // copied alone, leaving out the bytes past the width that a larger pitch brings.
    if (width == texWidth && height == texHeight && static_cast<size_t>(pitch) == rowBytes) {
        std::memcpy(buffer, source, rowBytes * static_cast<size_t>(height));
    } else {
        for (int row = 0; row < height; ++row) {
            std::memcpy(buffer + texPitch * static_cast<size_t>(row),
                        source + static_cast<size_t>(pitch) * static_cast<size_t>(row), rowBytes);
        }
    }
    GLImage* image = new GLImage(this, buffer, width, height, texWidth, texHeight);
    // The copying is done before the lock is taken, so a large picture does not hold up others
    // that need the list. The buffer now goes with the image and is not freed here.
    std::lock_guard<std::mutex> lock(m_imageLock);
    m_images.push_back(image);
    return image;
}

Font* GLGraphics::getFont(const String& name, int size) {
    // The two are joined with nothing between, so the directory has to end in its separator.
    const String path = m_resourceDir + name;
    for (GLFont* font : m_fonts) {
        if (font->matches(path, size)) {
            // Callers asking for the same file and size share one font and its caches, each with a
            // reference of its own.
            font->addRef();
            return font;
        }
    }
    GLFont* font = new GLFont(this, path, size);
    // A new font is already set up for scale 1, so only another scale needs setting.
    if (m_scale != 1.0f) {
        font->setScale(m_scale);
    }
    m_fonts.push_back(font);
    return font;
}

// Called from the font's destructor, so that the list does not keep a pointer to a font that is
// gone.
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
        // Held for the images alone and let go before the pictures and fonts are counted.
        std::lock_guard<std::mutex> lock(m_imageLock);
        use.addImages(m_images);
    }
    m_pictures.countTextures(use.pictures, use.pictureTextures);
    use.addFonts(m_fonts);
    return use;
}

int GLGraphics::getLiveImageCount() {
    std::lock_guard<std::mutex> lock(m_imageLock);
    return static_cast<int>(m_images.size());
}

// ---- frame -------------------------------------------------------------------------------------

void GLGraphics::clear() {
    // A region frame that was begun but not presented is given up, and this one is drawn uncut.
    m_regionFrame = false;
    m_cutToRegion = false;
    if (m_video.hasContext()) {
        m_driver->clearBuffers();
    }
    // The queue goes before the retired textures, so that no command is left naming a deleted one.
    m_queue.clear();
    deleteRetiredTextures();
}

bool GLGraphics::clearRegion(const Rect& logicalRect) {
    RegionList regions;
    regions.add(logicalRect);
    return clearRegions(regions);
}

// False means nothing was touched and the caller has to clear() and draw the whole frame. That is
// the answer when the driver can neither copy single boxes to the window nor keep its picture over
// a swap, as the pixels outside the boxes would then be lost.
bool GLGraphics::clearRegions(const RegionList& regions) {
    if (!m_video.hasContext() ||
        !(m_driver->canCopySubBuffer() || m_driver->keepsPictureAcrossSwap())) {
        return false;
    }
    m_queue.clear();
    deleteRetiredTextures();
    m_regionFrame = true;
    // Set before any drawing call, since queue() looks at it to decide whether a command is
    // checked against the boxes.
    m_cutToRegion = m_backHoldsPicture;
    m_regionBoxCount = 0;
    const WindowPixels pixels = windowPixels();
    // The back buffer cannot be relied on outside the boxes, so this frame covers the whole window
    // as one box. It still counts as a region frame, and once shown it leaves a back buffer that
    // the next one can draw into piece by piece.
    if (!m_backHoldsPicture) {
        m_regionBoxes[0] = pixels.window();
        m_regionBoxCount = 1;
        m_driver->clearBuffers();
        return true;
    }
    // Each box is cleared when present() comes to draw it, so that one box overlapping another
    // is drawn over its own cleared pixels, never over what the other drew.
    for (int i = 0; i < regions.size(); ++i) {
        addRegionBox(pixels.covering(regions[i]));
    }
    // A box over the whole window holds every other: the frame is drawn whole, uncut.
    if (m_regionBoxCount == 1 && m_regionBoxes[0] == pixels.window()) {
        m_cutToRegion = false;
        m_driver->clearBuffers();
    }
    return true;
}

// Keeps the list free of empty boxes and of boxes lying wholly inside another; boxes that merely
// overlap both stay.
void GLGraphics::addRegionBox(PixelBox box) {
    if (box.isEmpty()) {
        return;
    }
    for (int i = 0; i < m_regionBoxCount;) {
        if (m_regionBoxes[i].contains(box)) {
            return;
        }
        if (box.contains(m_regionBoxes[i])) {
            // The last box fills the gap, and i stays where it is so that the moved box is
            // compared too.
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

// Without a context there is nothing to delete from, and the names are simply forgotten.
void GLGraphics::deleteRetiredTextures() {
    if (m_video.hasContext()) {
        for (const uint32_t texture : m_retiredTextures) {
            m_driver->deleteTexture(texture);
        }
    }
    m_retiredTextures.clear();
}

// Suppose 1 MiB is let go between two frames. The first present() sees 1 MiB against 0 and only
// notes it; the next sees the same amount again, takes the burst as over and trims. With 4 MiB or
// more the first one trims at once.
void GLGraphics::trimHeap() {
    // The heap is handed back once a burst of uploads is over (nothing let go since the last
    // frame), and in the middle of a long one: the decoded pictures let go lie between what
    // stays, and glibc returns only the free memory at the heap's top by itself.
    if (m_releasedBytes >= kTrimAfterBytes ||
        (m_releasedBytes > 0 && m_releasedBytes == m_releasedBeforeFrame)) {
        m_releasedBytes = 0;
        malloc_trim(0);
    }
    m_releasedBeforeFrame = m_releasedBytes;
}

void GLGraphics::present() {
    if (!m_video.hasContext()) {
        return;
    }
    trimHeap();
    const int windowWidth = m_video.getWindowWidth();
    const int windowHeight = m_video.getWindowHeight();
    if (m_regionFrame && m_regionBoxCount == 0) {
        // Nothing of the frame lands in the window; the window already shows the rest.
        m_regionFrame = false;
        m_cutToRegion = false;
        // No boxes are possible only when the back buffer already holds the shown picture, so a
        // requested capture can be read from it without drawing.
        if (m_captures.isWindowRequested()) {
            m_captures.readWindow(*m_driver, windowWidth, windowHeight);
        }
        return;
    }
    pushMatrix();
    // Drawn in ascending depth, quads whose fragments lie at that very depth always pass a
    // less-or-equal test: the test is left off for such a frame, and costs nothing.
    if (m_queue.depthNeeded() != m_depthTestOn) {
        m_depthTestOn = m_queue.depthNeeded();
        m_driver->setEnabled(RenderDriver::Capability::DepthTest, m_depthTestOn);
    }
    m_driver->setEnabled(RenderDriver::Capability::Scissor, m_cutToRegion);
    // The queue may leave the scissor on. It is turned off because OpenGL's clear obeys it, and
    // the next clear has to reach the whole window.
    if (drawQueue(windowWidth, windowHeight)) {
        m_driver->setEnabled(RenderDriver::Capability::Scissor, false);
    }
    popMatrix();
    FrameCaptures::finishPictures(m_pictures);
    // Read before the frame is shown, because a swap may leave the back buffer's contents
    // undefined.
    if (m_captures.isWindowRequested()) {
        m_captures.readWindow(*m_driver, windowWidth, windowHeight);
    }
    showFrame();
}

void GLGraphics::showFrame() {
    const int windowWidth = m_video.getWindowWidth();
    const int windowHeight = m_video.getWindowHeight();
    m_lastFrameCut = m_cutToRegion;
    m_lastFramePixels = static_cast<long>(windowWidth) * windowHeight;
    // Boxes that overlap have their common pixels counted for each, as they are drawn for each:
    // 100 by 50 and 20 by 10 make 5200 wherever they lie.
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
        const bool copy = m_driver->canCopySubBuffer();
        // There is at least one box here, since present() returns early without any. Joining the
        // first with itself in the loop changes nothing.
        m_lastShown = m_regionBoxes[0];
        for (int i = 0; i < m_regionBoxCount; ++i) {
            const PixelBox& box = m_regionBoxes[i];
            if (copy) {
                m_driver->copySubBuffer(box.x, box.y, box.width, box.height);
            }
            m_lastShown = m_lastShown.join(box);
        }
        if (copy) {
            m_driver->finishCopies();
        } else {
            // The boxes were drawn into a picture the swap keeps; it shows the window whole.
            m_driver->swapBuffers();
        }
        // True for both ways: copying leaves the back buffer as it was, and a driver that cannot
        // copy got this far only because it keeps its picture over a swap.
        m_backHoldsPicture = true;
        return;
    }
    m_driver->swapBuffers();
    m_lastShown = PixelBox(0, 0, windowWidth, windowHeight);
    // After an ordinary swap the back buffer may hold anything, so the next region frame has to
    // cover the whole window once.
    m_backHoldsPicture = m_driver->keepsPictureAcrossSwap();
}

// Returns whether the scissor was left on, for present() to turn off.
bool GLGraphics::drawQueue(int windowWidth, int windowHeight) {
    const WindowPixels pixels = windowPixels();
    const bool anySize = m_anySizeTextures.load();
    const DrawQueue::Capture capture = [this, &pixels, anySize](const DrawCommand& command,
                                                                const PixelBox& passBox) {
        FrameCaptures::takePicture(*m_driver, m_pictures, command, pixels.pictureArea(command.clip),
                                   passBox, anySize);
    };
    // The frame starts with the scissor on exactly when it is cut to its boxes.
    DrawQueue::Pass pass{*m_driver,     pixels,        capture,   m_cutToRegion,
                         m_depthTestOn, m_cutToRegion, PixelBox()};
    if (m_cutToRegion) {
        // The whole queue is gone through again for each box. One pass object serves them all, so
        // the scissor and depth state left by one box is known to the next.
        for (int i = 0; i < m_regionBoxCount; ++i) {
            pass.box = m_regionBoxes[i];
            m_queue.draw(pass);
        }
    } else {
        pass.box = PixelBox(0, 0, windowWidth, windowHeight);
        m_queue.draw(pass);
    }
    return pass.scissorOn;
}

// ---- kept pictures -----------------------------------------------------------------------------

int32_t GLGraphics::createPicture() {
    return m_pictures.create();
}

void GLGraphics::deletePicture(int32_t picture) {
    const uint32_t texture = m_pictures.remove(picture);
    if (texture != 0) {
        // A queued quad may still show it this frame.
        deleteTextureAfterFrame(texture);
    }
}

bool GLGraphics::hasPictures() const {
    return m_pictures.any();
}

uint32_t GLGraphics::getPictureTexture(int32_t picture) const {
    return m_pictures.getTexture(picture);
}

// False means that nothing was queued and the caller has to draw the contents itself. The area
// comes from the current clip, just as a capture's comes from the clip of its command, so a
// picture should be captured and drawn under the same clip.
bool GLGraphics::drawPicture(int32_t picture) {
    if (!m_video.hasContext()) {
        return false;
    }
    const WindowPixels pixels = windowPixels();
    DrawCommand command;
    if (!m_pictures.makeQuad(picture, pixels.pictureArea(m_clip), pixels,
                             transformPoint(m_matrix, Vector3(0.0f, 0.0f, 0.0f)).z, command)) {
        return false;
    }
    std::memcpy(command.clip, m_clip, sizeof(m_clip));
    queue(command);
    return true;
}

// The picture is not taken here: a marker goes into the queue, and the copy is made when drawing
// reaches it, so it holds what was drawn before that point. Ids of 0 and below are ignored.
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
    // The area is turned into window pixels under the present letterbox, the units in which
    // pictures are kept.
    m_pictures.invalidate(picture, windowPixels().covering(logicalRect));
}

void GLGraphics::invalidatePictures() {
    m_pictures.invalidateAll();
}

// ---- frame captures ----------------------------------------------------------------------------

bool GLGraphics::takeCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return m_captures.takeWindow(rgba, width, height);
}

std::vector<DrawCommand> GLGraphics::getQueuedCommands() const {
    // Returned by value, so the list stays as it was when the queue is cleared or added to.
    return m_queue.commands();
}
