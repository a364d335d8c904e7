#pragma once

// Where the renderer's memory goes, in bytes: images' decoded pixels still held on the CPU,
// their textures (which a software GL keeps in ordinary memory too) and the padding of those to
// powers of two; kept pictures; the fonts' text textures and glyph bitmaps. Filled in by the
// renderer from what it lists, for the memory report; a plain value.

#include <cstddef>
#include <vector>

class GLFont;
class GLImage;

struct RendererMemory {
    int images = 0;
    size_t imagePixelsHeld = 0;
    size_t imageTextures = 0;
    size_t imagePadding = 0;
    int pictures = 0;
    size_t pictureTextures = 0;
    int texts = 0;
    size_t textTextures = 0;
    size_t glyphBitmaps = 0;
    // The largest image textures, in bytes, largest first, with their sides.
    static constexpr int kLargest = 8;
    struct Largest {
        size_t bytes = 0;
        int width = 0;
        int height = 0;
    } largest[kLargest];

    // Adds the images' pixels and textures (under the caller's lock on the list).
    void addImages(const std::vector<GLImage*>& images);
    void addFonts(const std::vector<GLFont*>& fonts);
};
