#include "graphics/GLFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/FatalAlert.h"
#include "graphics/DrawCommand.h"
#include "graphics/GLGraphics.h"
#include "graphics/TextFit.h"

namespace {

// The caches' bounds: enough for every string one screen shows, small enough that a font
// never holds more than a few textures it will not draw again.
const size_t kMaxGlyphs = 128;
const size_t kMaxStrings = 64;
// The texture side assumed of a driver that cannot say its own: every GL the
// game runs on takes at least this much.
const int kUnknownLargestSide = 2048;

// One library for every font of the process, alive while any font is.
FT_Library s_library = nullptr;
int s_fontCount = 0;

int powerOfTwoAtLeast(int value) {
    if (value <= 0) {
        return 0;
    }
    int result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

// The largest power of two not above value (1 for anything below 2).
int powerOfTwoAtMost(int value) {
    int result = 1;
    while (result <= value / 2) {
        result *= 2;
    }
    return result;
}

// Text is bytes read as signed values, so 128..255 become codes no character map holds.
int codeOf(char byte) {
    return static_cast<int>(static_cast<signed char>(byte));
}

} // namespace

size_t GLFont::StringHash::operator()(const String& text) const {
    return text.hash();
}

GLFont::GLFont(Graphics* owner, const String& path, int size)
    : m_owner(owner), m_path(path), m_size(size) {
    if (s_fontCount == 0) {
        FT_Init_FreeType(&s_library);
    }
    ++s_fontCount;
    FT_Face face = nullptr;
    if (s_library == nullptr || FT_New_Face(s_library, path.c_str(), 0, &face) != 0) {
        // Every screen draws text; without the font there is nothing to show, so the player is
        // told as for any other missing file the game ships with.
        showMissingDataFile();
    }
    m_face = face;
    setCharSize(static_cast<long>(size) * 64);
}

GLFont::~GLFont() {
    static_cast<GLGraphics*>(m_owner)->removeFont(this);
    dropCaches();
    FT_Done_Face(m_face);
    --s_fontCount;
    if (s_fontCount == 0) {
        FT_Done_FreeType(s_library);
        s_library = nullptr;
    }
}

void GLFont::setCharSize(long charSize) {
    m_charSize = charSize;
    FT_Set_Char_Size(m_face, 0, charSize, 72, 72);
}

void GLFont::setScale(float scale) {
    m_scale = scale;
    dropCaches();
    setCharSize(static_cast<long>(static_cast<float>(m_size) / scale * 64.0f));
}

void GLFont::forgetCaches() {
    dropCaches();
}

void GLFont::dropCaches() {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    if (graphics->hasContext()) {
        for (const auto& entry : m_textCache) {
            if (entry.second.texture != 0) {
                graphics->getDriver()->deleteTexture(entry.second.texture);
            }
        }
    }
    m_textCache.clear();
    m_textOrder.clear();
    m_glyphCache.clear();
    m_glyphOrder.clear();
}

bool GLFont::matches(const String& path, int size) const {
    return size == m_size && path == m_path;
}

const GLFont::TextTexture* GLFont::findText(const String& text) const {
    const auto found = m_textCache.find(text);
    return found == m_textCache.end() ? nullptr : &found->second;
}

bool GLFont::isTextCached(const String& text) const {
    return findText(text) != nullptr;
}

uint32_t GLFont::getTextTexture(const String& text) const {
    const TextTexture* cached = findText(text);
    return cached == nullptr ? 0 : cached->texture;
}

// ---- glyphs ------------------------------------------------------------------------------------

void GLFont::loadGlyph(int code) {
    if (m_glyphOrder.size() >= kMaxGlyphs) {
        m_glyphCache.erase(m_glyphOrder.back());
        m_glyphOrder.pop_back();
    }
    GlyphBitmap glyph;
    const FT_UInt index = FT_Get_Char_Index(m_face, static_cast<FT_ULong>(code));
    // A glyph the face cannot give stays empty: no pixels, no advance.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.top = static_cast<int>(slot->metrics.horiBearingY >> 6);
        glyph.left = std::max(0, static_cast<int>(slot->metrics.horiBearingX >> 6));
        glyph.advance = static_cast<int>(slot->metrics.horiAdvance >> 6);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr) {
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.pixels.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            // Rows may be padded, or stored bottom-up when the pitch is negative.
            const int pitch = bitmap.pitch;
            for (int row = 0; row < glyph.rows; ++row) {
                const int sourceRow = pitch >= 0 ? row : glyph.rows - 1 - row;
                const unsigned char* from = bitmap.buffer + sourceRow * std::abs(pitch);
                std::memcpy(glyph.pixels.data() + static_cast<size_t>(row) * glyph.width, from,
                            static_cast<size_t>(glyph.width));
            }
        }
    }
    m_glyphCache[code] = std::move(glyph);
    m_glyphOrder.push_front(code);
}

const GLFont::GlyphBitmap& GLFont::glyph(int code) {
    auto found = m_glyphCache.find(code);
    if (found == m_glyphCache.end()) {
        loadGlyph(code);
        found = m_glyphCache.find(code);
    }
    return found->second;
}

void GLFont::touchGlyph(int code) {
    m_glyphOrder.remove(code);
    m_glyphOrder.push_front(code);
}

// ---- measuring ---------------------------------------------------------------------------------

int GLFont::widestLinePixels() const {
    const int largest = m_owner->getLargestImageSide();
    // Text textures have sides that are powers of two, and one texel of each is the blank guard.
    return powerOfTwoAtMost(largest > 0 ? largest : kUnknownLargestSide) - 1;
}

String GLFont::drawnLine(const String& text, int* width) {
    const int widest = widestLinePixels();
    const char* const bytes = text.c_str();
    const uint32_t length = text.length();
    int total = 0;
    uint32_t end = 0;
    // The walk ends at the first character past the widest line, so a text of
    // megabytes costs no more than one that fills a texture.
    while (end < length && total <= widest) {
        total += glyph(codeOf(bytes[end])).advance;
        ++end;
    }
    if (total <= widest) {
        *width = total;
        return text;
    }
    int dots = 0;
    for (const char* dot = kEllipsis; *dot != '\0'; ++dot) {
        dots += glyph(codeOf(*dot)).advance;
    }
    int kept = 0;
    uint32_t count = 0;
    while (count < end) {
        const int advance = glyph(codeOf(bytes[count])).advance;
        if (kept + advance + dots > widest) {
            break;
        }
        kept += advance;
        ++count;
    }
    if (dots > widest) {
        *width = 0;
        return String();
    }
    *width = kept + dots;
    return text.substring(0, count) + kEllipsis;
}

int GLFont::heightOf(const String& drawn) {
    int maxTop = 0;
    int maxBelow = 0;
    for (uint32_t i = 0; i < drawn.length(); ++i) {
        const GlyphBitmap& g = glyph(codeOf(drawn.c_str()[i]));
        maxTop = std::max(maxTop, g.top);
        maxBelow = std::max(maxBelow, g.rows - g.top);
    }
    return maxTop + maxBelow;
}

int GLFont::ascentOf(const String& drawn) {
    int maxTop = 0;
    for (uint32_t i = 0; i < drawn.length(); ++i) {
        maxTop = std::max(maxTop, glyph(codeOf(drawn.c_str()[i])).top);
    }
    return maxTop;
}

int GLFont::textWidthPixels(const String& text) {
    if (const TextTexture* cached = findText(text)) {
        return cached->width;
    }
    int width = 0;
    drawnLine(text, &width);
    return width;
}

int GLFont::textHeightPixels(const String& text) {
    if (const TextTexture* cached = findText(text)) {
        return cached->height;
    }
    int width = 0;
    return heightOf(drawnLine(text, &width));
}

int GLFont::textAscentPixels(const String& text) {
    if (const TextTexture* cached = findText(text)) {
        return cached->ascent;
    }
    int width = 0;
    return ascentOf(drawnLine(text, &width));
}

int GLFont::getWidth(String text) {
    return static_cast<int>(static_cast<float>(textWidthPixels(text)) * m_scale);
}

int GLFont::getHeight(String text) {
    return static_cast<int>(static_cast<float>(textHeightPixels(text)) * m_scale);
}

int GLFont::getAscent(String text) {
    return textAscentPixels(text);
}

// ---- rendering ---------------------------------------------------------------------------------

const GLFont::TextTexture& GLFont::renderText(const String& text) {
    GLGraphics* graphics = static_cast<GLGraphics*>(m_owner);
    if (m_textOrder.size() >= kMaxStrings) {
        const String oldest = m_textOrder.back();
        m_textOrder.pop_back();
        const auto found = m_textCache.find(oldest);
        if (found != m_textCache.end()) {
            // The string may be queued in this very frame; its texture must last until the
            // frame is done.
            if (found->second.texture != 0) {
                graphics->deleteTextureAfterFrame(found->second.texture);
            }
            m_textCache.erase(found);
        }
    }

    TextTexture entry;
    const String drawn = drawnLine(text, &entry.width);
    entry.height = heightOf(drawn);
    entry.ascent = ascentOf(drawn);
    // A line taller than the largest texture (a face far larger than any the
    // game asks for) is drawn as nothing rather than as a texture the driver
    // cannot make.
    if (entry.height >= widestLinePixels() + 1) {
        entry.width = 0;
        entry.height = 0;
    }
    // One blank texel past the text's right and bottom edges: when the letterbox scale puts the
    // quad's edge on a fraction of a pixel, the last pixel row or column can sample just past the
    // text, and it must find nothing there (a texture exactly as tall as the text would hand it
    // the top row, a stroke under the letters).
    const int texWidth = entry.width > 0 ? powerOfTwoAtLeast(entry.width + 1) : 0;
    const int texHeight = entry.height > 0 ? powerOfTwoAtLeast(entry.height + 1) : 0;
    entry.texRect[2] = texWidth > 0 ? static_cast<float>(entry.width) / texWidth : 0.0f;
    entry.texRect[3] = texHeight > 0 ? static_cast<float>(entry.height) / texHeight : 0.0f;

    std::vector<uint8_t> buffer(static_cast<size_t>(texWidth) * texHeight * 4, 0);
    int penX = 0;
    for (uint32_t i = 0; i < drawn.length() && entry.width > 0; ++i) {
        const int code = codeOf(drawn.c_str()[i]);
        const GlyphBitmap& g = glyph(code);
        touchGlyph(code);
        const int y0 = entry.ascent - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const int y = y0 + row;
            if (y < 0 || y >= entry.height) {
                continue;
            }
            for (int column = 0; column < g.width; ++column) {
                const int x = penX + g.left + column;
                // Ink past the last advance stays out of the guard column.
                if (x < 0 || x >= entry.width) {
                    continue;
                }
                uint8_t* pixel = buffer.data() + (static_cast<size_t>(y) * texWidth + x) * 4;
                pixel[0] = 255;
                pixel[1] = 255;
                pixel[2] = 255;
                pixel[3] = g.pixels[static_cast<size_t>(row) * g.width + column];
            }
        }
        penX += g.advance;
    }

    if (texWidth > 0 && texHeight > 0 && graphics->hasContext()) {
        RenderDriver* driver = graphics->getDriver();
        entry.texture = driver->createTexture();
        driver->bindTexture(entry.texture);
        driver->uploadTexture(texWidth, texHeight, RenderDriver::PixelFormat::RGBA, buffer.data(),
                              RenderDriver::Filter::Nearest, false);
    }
    m_textOrder.push_front(text);
    return m_textCache[text] = entry;
}

size_t GLFont::getTextTextureBytes() const {
    size_t bytes = 0;
    for (const auto& entry : m_textCache) {
        bytes += static_cast<size_t>(powerOfTwoAtLeast(entry.second.width)) *
                 static_cast<size_t>(powerOfTwoAtLeast(entry.second.height)) * 4;
    }
    return bytes;
}

size_t GLFont::getGlyphBytes() const {
    size_t bytes = 0;
    for (const auto& entry : m_glyphCache) {
        bytes += entry.second.pixels.size();
    }
    return bytes;
}

void GLFont::touchText(const String& text) {
    m_textOrder.remove(text);
    m_textOrder.push_front(text);
}

void GLFont::makeTextQuad(DrawCommand& out, String text, const Color& colour,
                          const Vector3& anchor) {
    const TextTexture* cached = findText(text);
    if (cached == nullptr) {
        cached = &renderText(text);
    }
    touchText(text);
    out.texture = cached->texture;
    std::memcpy(out.texRect, cached->texRect, sizeof(out.texRect));
    out.quad[0] = -anchor.x;
    out.quad[1] = -anchor.y;
    out.quad[2] = static_cast<float>(cached->width) * m_scale - anchor.x;
    out.quad[3] = static_cast<float>(cached->height) * m_scale - anchor.y;
    out.colour[0] = colour.r;
    out.colour[1] = colour.g;
    out.colour[2] = colour.b;
    out.colour[3] = colour.a;
}
