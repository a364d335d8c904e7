#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "core/Color.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "graphics/Font.h"

struct DrawCommand;
struct FT_FaceRec_;
class Graphics;

// A TrueType font rasterised with FreeType at the window's real pixel size. Each distinct
// string it draws becomes one texture of its own (white, coverage in alpha, at least one blank
// texel right of and below the text, clamped at its edges), cached for the 64 most recently
// drawn strings; glyph bitmaps are cached for the 128 most recently used
// characters. Measurements come back in logical units (pixels x scale), so text stays the same
// size in the logical space and sharp at any window size. When the window size changes the
// renderer calls setScale, which drops both caches.
//
// Bytes 128..255 are taken as negative codes that no character map holds: they draw the
// face's glyph 0. No line is rasterised wider than the renderer's largest texture side (less
// the guard texel): a longer one is drawn, measured and cached as its beginning that fits with
// kEllipsis after it. Main thread only. Created by Graphics::getFont; the owner must outlive it.
class GLFont : public Font {
public:
    // A font file that does not open shows the "Missing data file" alert and ends the process
    // with status 1: nothing can be drawn without it.
    GLFont(Graphics* owner, const String& path, int size);
    ~GLFont() override;

    GLFont(const GLFont&) = delete;
    GLFont& operator=(const GLFont&) = delete;

    int getWidth(String text) override;
    int getHeight(String text) override;
    int getAscent(String text) override;

    // Logical units per window pixel. Drops both caches (deleting the text textures) and sets
    // the face to size / scale pixels per em.
    void setScale(float scale);
    // Drops both caches, deleting the text textures while the renderer has a context.
    void forgetCaches();
    // Fills texture, texture rectangle, quad and colour of out for one line of text at the
    // anchor; the renderer adds depth, matrix and clip.
    void makeTextQuad(DrawCommand& out, String text, const Color& colour, const Vector3& anchor);
    // Same path bytes and same size.
    bool matches(const String& path, int size) const;

    float getScale() const { return m_scale; }

    // What the face was last set to, in 26.6 points (size x 64 at scale 1).
    long getCharSize() const { return m_charSize; }
    int getCachedTextCount() const { return static_cast<int>(m_textCache.size()); }
    // Bytes of the cached strings' textures and of the cached glyph bitmaps.
    size_t getTextTextureBytes() const;
    size_t getGlyphBytes() const;
    int getCachedGlyphCount() const { return static_cast<int>(m_glyphCache.size()); }
    bool isTextCached(const String& text) const;
    bool isGlyphCached(int code) const { return m_glyphCache.count(code) != 0; }
    // The texture of a cached string, 0 when the string is not cached.
    uint32_t getTextTexture(const String& text) const;

    // Raw pixel measurements of the line as drawn (cut when it is wider than a texture may
    // be), answered from the text cache when the string is there.
    int textWidthPixels(const String& text);
    int textHeightPixels(const String& text);
    int textAscentPixels(const String& text);

private:
    struct GlyphBitmap {
        std::vector<uint8_t> pixels;
        int top = 0;
        int left = 0;
        int advance = 0;
        int width = 0;
        int rows = 0;
    };
    struct TextTexture {
        uint32_t texture = 0;
        float texRect[4] = {0, 0, 0, 0};
        int width = 0;
        int height = 0;
        int ascent = 0;
    };
    struct StringHash {
        size_t operator()(const String& text) const;
    };

    const GlyphBitmap& glyph(int code);
    // The widest line a texture holds, in pixels.
    int widestLinePixels() const;
    // The text as it is drawn: itself, or cut with kEllipsis to widestLinePixels; width gets
    // its width in pixels.
    String drawnLine(const String& text, int* width);
    // Of a line as drawn, in pixels.
    int heightOf(const String& drawn);
    int ascentOf(const String& drawn);
    void loadGlyph(int code);
    void touchGlyph(int code);
    const TextTexture& renderText(const String& text);
    void touchText(const String& text);
    void dropCaches();
    void setCharSize(long charSize);
    const TextTexture* findText(const String& text) const;

    Graphics* m_owner;
    FT_FaceRec_* m_face = nullptr;
    float m_scale = 1.0f;
    String m_path;
    int m_size;
    long m_charSize = 0;
    std::list<String> m_textOrder;
    std::unordered_map<String, TextTexture, StringHash> m_textCache;
    std::list<int> m_glyphOrder;
    std::unordered_map<int, GlyphBitmap> m_glyphCache;
};
