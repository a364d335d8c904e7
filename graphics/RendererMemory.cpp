/*
 * Totals the memory that images and fonts take, counting an image's pixels at four bytes a texel.
 * Both methods add to the running fields, so a list passed twice counts twice.
 */
#include "graphics/RendererMemory.h"

#include <utility>

#include "graphics/GLFont.h"
#include "graphics/GLImage.h"

void RendererMemory::addImages(const std::vector<GLImage*>& list) {
    for (const GLImage* image : list) {
        ++images;
        const size_t texels = static_cast<size_t>(image->getTextureWidth()) *
                              static_cast<size_t>(image->getTextureHeight());
        const size_t own =
            static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
        if (image->getPixels() != nullptr) {
            imagePixelsHeld += texels * 4;
        }
        if (image->getTexture() != 0) {
            imageTextures += texels * 4;
            // A 100 x 60 image in a 128 x 64 texture pads (8192 - 6000) * 4 = 8768 bytes.
            imagePadding += (texels - own) * 4;
            // Kept in order, largest first.
            Largest entry{texels * 4, image->getWidth(), image->getHeight()};
            // Each swap carries the displaced entry on: 40 into 50, 30, 10 leaves 50, 40, 30, and
            // 10 drops out.
            for (Largest& slot : largest) {
                if (entry.bytes > slot.bytes) {
                    std::swap(entry, slot);
                }
            }
        }
    }
}

void RendererMemory::addFonts(const std::vector<GLFont*>& fonts) {
    for (GLFont* font : fonts) {
        texts += font->getCachedTextCount();
        textTextures += font->getTextTextureBytes();
        glyphBitmaps += font->getGlyphBytes();
    }
}
