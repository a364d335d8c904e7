#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/RenderDriver.h"

// One texture of the software driver: a pixman image in the driver's own memory. An uploaded
// picture keeps its colours premultiplied by its alpha, as pixman composites them; one that is
// white wherever it shows (a line of text) keeps its alpha alone, a quarter of the memory, and is
// drawn as the quad's colour through it. A copy target (a kept picture) keeps the window's
// pixels as they are, rows top first, while GL counts its rows up from the bottom: rowsUp says
// so. Texel coordinates are GL's times the side: texel i spans [i, i + 1).
struct SoftTexture {
    SoftTexture() = default;
    ~SoftTexture();
    SoftTexture(const SoftTexture&) = delete;
    SoftTexture& operator=(const SoftTexture&) = delete;

    // Lets the pixels go and takes the new level's description; image stays null.
    void redefine(int newWidth, int newHeight, RenderDriver::Filter newFilter, bool newRepeat,
                  bool newRowsUp);

    // Null until defined; owned.
    pixman_image_t* image = nullptr;
    int width = 0;
    int height = 0;
    RenderDriver::Filter filter = RenderDriver::Filter::Nearest;
    bool repeat = false;
    bool alphaOnly = false;
    bool rowsUp = false;
};

// The software driver's textures by name, as GL names them: 1 up, 0 for none, a deleted name
// given out again. Main thread only.
class PixmanTextures {
public:
    uint32_t create();
    void remove(uint32_t name);
    // The texture of that name, or null for 0 and names never given or deleted.
    SoftTexture* find(uint32_t name);

    // Level 0 from width x height pixels of straight alpha in the given layout, 4 * width bytes
    // a row, top row first (null: transparent). False when the memory cannot be had.
    static bool upload(SoftTexture& texture, int width, int height,
                       RenderDriver::PixelFormat format, const void* pixels,
                       RenderDriver::Filter filter, bool repeat);
    // An opaque copy target of width x height texels, black until copied into.
    static bool defineCopyTarget(SoftTexture& texture, int width, int height);
    // Level 0 as uploaded: BGRA rows of straight alpha in GL's order (row 0 first),
    // 4 * width bytes apart.
    static void read(const SoftTexture& texture, uint8_t* bgra);

    // Live textures and the bytes their pixels take; for benchmarks.
    int count() const;
    size_t bytes() const;

private:
    std::vector<std::unique_ptr<SoftTexture>> m_textures;
    std::vector<uint32_t> m_freeNames;
};
