/*
 * Carries a picture from decoded pixels to a GL texture and back, and works out which part of it
 * is worth drawing. The constructor makes no GL call; upload() trades m_pixels for m_texture, and
 * holdPixels() followed by upload() in the new context takes the picture across a restart. The
 * constructor also fills m_cells while the pixels are at hand, so visiblePart() still works once
 * they are gone, and it asks findVisiblePart() only when its cache has no answer.
 */
#include "graphics/GLImage.h"

#include "graphics/GLGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GLImage::GLImage(Graphics* owner, uint8_t* pixels, int width, int height, int texWidth,
                 int texHeight)
    : m_owner(owner), m_pixels(pixels), m_width(width), m_height(height), m_texWidth(texWidth),
      m_texHeight(texHeight) {
    // An image 100 wide in a texture 128 wide runs from 0.5 / 128 to 99.5 / 128.
    const float tw = static_cast<float>(m_texWidth);
    const float th = static_cast<float>(m_texHeight);
    m_texRect = Rect(0.5f / tw, 0.5f / th, static_cast<float>(width) / tw - 0.5f / tw,
                     static_cast<float>(height) / th - 0.5f / th);
    // Leaves m_cells empty, which visiblePart() reads as nothing to cut away.
    if (m_pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Rounded up, so a width of 10 gives 3 columns, the last holding only texels 8 and 9.
    m_cellColumns = (width + kCellSide - 1) / kCellSide;
    m_cellRows = (height + kCellSide - 1) / kCellSide;
    m_cells.assign(static_cast<size_t>(m_cellColumns) * static_cast<size_t>(m_cellRows), 0);
    // Rows lie a texture width apart, not an image width, because the padding sits between them.
    const size_t pitch = static_cast<size_t>(m_texWidth) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = m_pixels + pitch * static_cast<size_t>(y);
        uint8_t* cells = &m_cells[static_cast<size_t>(y / kCellSide) * m_cellColumns];
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0) {
                cells[x / kCellSide] = 1;
            }
        }
    }
    if (std::all_of(m_cells.begin(), m_cells.end(), [](uint8_t cell) { return cell != 0; })) {
        m_cells.clear();
    }
}

bool GLImage::visiblePart(const Rect& source, Rect& visible) const {
    if (m_cells.empty()) {
        visible = source;
        return true;
    }
    uint32_t hash = 2166136261u;
    const float edges[4] = {source.x1, source.y1, source.x2, source.y2};
    for (const float edge : edges) {
        uint32_t bits = 0;
        std::memcpy(&bits, &edge, sizeof bits);
        hash = (hash ^ bits) * 16777619u;
    }
    if (m_answers.empty()) {
        m_answers.resize(kAnswers);
    }
    // The hash only picks the slot; comparing all four edges decides whether the stored answer
    // fits. Parts that share a slot replace each other, which costs a new search but not a wrong
    // answer. The high half is folded in because % 256 looks at the low eight bits alone.
    VisibleAnswer& answer = m_answers[(hash ^ (hash >> 16)) % kAnswers];
    if (!answer.used || answer.source.x1 != source.x1 || answer.source.y1 != source.y1 ||
        answer.source.x2 != source.x2 || answer.source.y2 != source.y2) {
        answer.source = source;
        answer.shows = findVisiblePart(source, answer.visible);
        answer.used = true;
    }
    visible = answer.visible;
    return answer.shows;
}

bool GLImage::findVisiblePart(const Rect& source, Rect& visible) const {
    visible = source;
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    // The texels source touches, and the cells holding them.
    const int tx1 = std::max(0, static_cast<int>(std::floor(source.x1 * w)));
    const int ty1 = std::max(0, static_cast<int>(std::floor(source.y1 * h)));
    const int tx2 = std::min(m_width, static_cast<int>(std::ceil(source.x2 * w)));
    const int ty2 = std::min(m_height, static_cast<int>(std::ceil(source.y2 * h)));
    // A part that is empty or wholly off the image has no cells to judge; it counts as showing and
    // stays as given.
    if (tx2 <= tx1 || ty2 <= ty1) {
        return true;
    }
    // The bounds start inside out: the first showing cell replaces all four, and right stays -1
    // when there is none.
    int left = m_cellColumns;
    int top = m_cellRows;
    int right = -1;
    int bottom = -1;
    // tx2 and ty2 are one past the last texel, hence the - 1: texels 4 to 7 have tx2 = 8 and touch
    // only cell 1. A cell counts whole even where source cuts through it, so the result may keep
    // more than needed.
    for (int cy = ty1 / kCellSide; cy <= (ty2 - 1) / kCellSide; ++cy) {
        const uint8_t* cells = &m_cells[static_cast<size_t>(cy) * m_cellColumns];
        for (int cx = tx1 / kCellSide; cx <= (tx2 - 1) / kCellSide; ++cx) {
            if (cells[cx] != 0) {
                left = std::min(left, cx);
                right = std::max(right, cx);
                top = std::min(top, cy);
                bottom = std::max(bottom, cy);
            }
        }
    }
    if (right < 0) {
        return false;
    }
    const int margin = 2;
    // With columns 5 to 9 showing in an image 64 wide, vx1 is 18 and vx2 is 42, so a whole-image
    // source shrinks to 18 / 64 .. 42 / 64. With column 0 showing, vx1 is -2 and the left edge
    // stays.
    const int vx1 = left * kCellSide - margin;
    const int vy1 = top * kCellSide - margin;
    const int vx2 = (right + 1) * kCellSide + margin;
    const int vy2 = (bottom + 1) * kCellSide + margin;
    // Only edges that move in change, so an edge left alone keeps its exact value.
    if (vx1 > tx1) {
        visible.x1 = static_cast<float>(vx1) / w;
    }
    if (vy1 > ty1) {
        visible.y1 = static_cast<float>(vy1) / h;
    }
    if (vx2 < tx2) {
        visible.x2 = static_cast<float>(vx2) / w;
    }
    if (vy2 < ty2) {
        visible.y2 = static_cast<float>(vy2) / h;
    }
    return true;
}

// Doubles from 1, so 100 gives 128 and 64 stays 64. side must not exceed 1073741824, the largest
// power of two an int holds.
int GLImage::paddedSide(int side) {
    int result = 1;
    while (result < side) {
        result *= 2;
    }
    return result;
}

GLImage::~GLImage() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    graphics->removeImage(this);
    delete[] m_pixels;
    deleteTexture();
}

void GLImage::finishLoad() {
    upload();
}

Vector3 GLImage::getCenter() const {
    return Vector3(static_cast<float>(m_width) * 0.5f, static_cast<float>(m_height) * 0.5f, 0.0f);
}

void GLImage::deleteTexture() {
    if (m_texture == 0) {
        return;
    }
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    // Without a context the name died with it; deleting it now would reach a stranger's.
    if (graphics->hasContext()) {
        graphics->getDriver()->deleteTexture(m_texture);
    }
    m_texture = 0;
}

void GLImage::upload() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    // Without a context the pixels stay held for a later call. Returning before deleteTexture()
    // also keeps the texture of an image that is already uploaded.
    if (!graphics->hasContext() || m_pixels == nullptr) {
        return;
    }
    deleteTexture();
    RenderDriver* driver = graphics->getDriver();
    m_texture = driver->createTexture();
    driver->bindTexture(m_texture);
    driver->uploadTexture(m_texWidth, m_texHeight, RenderDriver::PixelFormat::BGRA, m_pixels,
                          RenderDriver::Filter::Linear, true);
    // The texture holds them now; a software GL keeps its own copy in memory as well.
    delete[] m_pixels;
    m_pixels = nullptr;
    // Counts the padding too: a 128 x 64 texture reports 32768 bytes.
    graphics->noteReleasedPixels(static_cast<size_t>(m_texWidth) *
                                 static_cast<size_t>(m_texHeight) * 4);
}

void GLImage::holdPixels() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    if (m_pixels != nullptr || m_texture == 0 || !graphics->hasContext()) {
        return;
    }
    RenderDriver* driver = graphics->getDriver();
    // Sized for the whole texture, since upload() sends that many bytes again, as BGRA. The
    // texture stays in place, so both copies exist until deleteTexture() or upload() runs.
    m_pixels = new uint8_t[static_cast<size_t>(m_texWidth) * static_cast<size_t>(m_texHeight) * 4];
    driver->bindTexture(m_texture);
    driver->readTexture(m_pixels);
}

Rect GLImage::mapSourceRect(const Rect& r) const {
    const float width = static_cast<float>(m_width);
    const float height = static_cast<float>(m_height);
    const float texWidth = static_cast<float>(m_texWidth);
    const float texHeight = static_cast<float>(m_texHeight);
    // The left and top edges are measured from the start of m_texRect, the right and bottom ones
    // back from its end, which insets both. For 100 texels in 128, r.x1 = 0.25 gives 25.5 / 128
    // and r.x2 = 0.5 gives 49.5 / 128.
    return Rect(m_texRect.x1 + r.x1 * width / texWidth, m_texRect.y1 + r.y1 * height / texHeight,
                m_texRect.x2 - (1.0f - r.x2) * width / texWidth,
                m_texRect.y2 - (1.0f - r.y2) * height / texHeight);
}
