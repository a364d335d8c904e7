/*
 * Keeps textures as pixman images under GL-like integer names and converts pixels on the way in
 * and out. Uploads store premultiplied colour, or alpha alone when each visible texel is white;
 * copy targets store opaque pixels with their rows bottom up. The flags alphaOnly and rowsUp
 * record which form a texture has, and read() relies on them to give back straight BGRA. A texture
 * may exist without an image, as after create() or an upload of empty size.
 */
#include "graphics/PixmanTextures.h"

#include <cstring>

namespace {

// Whether every texel that shows (alpha above 0) is white. Words in either layout hold the
// colour in their low three bytes and alpha in the top one.
bool whiteWhereShown(const uint32_t* words, size_t count) {
    // Clear texels are skipped because their colour never shows; a picture with no visible texel
    // thus counts as white too.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = words[i];
        if ((word >> 24) != 0 && (word & 0x00ffffffu) != 0x00ffffffu) {
            return false;
        }
    }
    return true;
}

// Wraps the caller's tightly packed 32-bit rows without copying them, so the image must be dropped
// before the pixels go. The const_cast holds only while the image is used as a source or mask,
// never as a destination.
pixman_image_t* borrow(pixman_format_code_t format, int width, int height, const void* pixels) {
    return pixman_image_create_bits(format, width, height,
                                    static_cast<uint32_t*>(const_cast<void*>(pixels)), width * 4);
}

// Undoes premultiplying, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// Alpha must not be 0. The cap catches a colour greater than its alpha, which would otherwise wrap
// in the byte.
uint8_t straight(uint32_t premultiplied, uint32_t alpha) {
    const uint32_t value = (premultiplied * 255 + alpha / 2) / alpha;
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

} // namespace

SoftTexture::~SoftTexture() {
    if (image != nullptr) {
        pixman_image_unref(image);
    }
}

// Names are slot numbers plus one, leaving 0 for no texture. The name freed last is used again
// first: after 1, 2 and 3, removing 2 makes the next create() return 2.
uint32_t PixmanTextures::create() {
    if (!m_freeNames.empty()) {
        const uint32_t name = m_freeNames.back();
        m_freeNames.pop_back();
        m_textures[name - 1].reset(new SoftTexture());
        return name;
    }
    m_textures.emplace_back(new SoftTexture());
    return static_cast<uint32_t>(m_textures.size());
}

void PixmanTextures::remove(uint32_t name) {
    // Stops a name removed twice from entering the free list twice, which would hand one slot to
    // two owners.
    if (find(name) == nullptr) {
        return;
    }
    m_textures[name - 1].reset();
    m_freeNames.push_back(name);
}

SoftTexture* PixmanTextures::find(uint32_t name) {
    if (name == 0 || name > m_textures.size()) {
        return nullptr;
    }
    return m_textures[name - 1].get();
}

// Drops the old image and sets every field afresh, so nothing of the former contents lingers. The
// image stays null until the caller makes a new one.
void SoftTexture::redefine(int newWidth, int newHeight, RenderDriver::Filter newFilter,
                           bool newRepeat, bool newRowsUp) {
    if (image != nullptr) {
        pixman_image_unref(image);
        image = nullptr;
    }
    width = newWidth;
    height = newHeight;
    filter = newFilter;
    repeat = newRepeat;
    alphaOnly = false;
    rowsUp = newRowsUp;
}

bool PixmanTextures::upload(SoftTexture& texture, int width, int height,
                            RenderDriver::PixelFormat format, const void* pixels,
                            RenderDriver::Filter filter, bool repeat) {
    texture.redefine(width, height, filter, repeat, false);
    if (width <= 0 || height <= 0) {
        return true;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // White reads the same in both channel orders, so the test needs no look at the format. Null
    // pixels take the full-colour layout, as nothing is known of what will follow.
    texture.alphaOnly =
        pixels != nullptr && whiteWhereShown(static_cast<const uint32_t*>(pixels), count);
    texture.image = pixman_image_create_bits(texture.alphaOnly ? PIXMAN_a8 : PIXMAN_a8r8g8b8, width,
                                             height, nullptr, 0);
    if (texture.image == nullptr || pixels == nullptr) {
        return texture.image != nullptr;
    }
    const bool bgra = format == RenderDriver::PixelFormat::BGRA;
    pixman_image_t* const withAlpha =
        borrow(bgra ? PIXMAN_a8r8g8b8 : PIXMAN_a8b8g8r8, width, height, pixels);
    if (texture.alphaOnly) {
        // Writing to an a8 image keeps just the alpha, a quarter of the memory.
        pixman_image_composite32(PIXMAN_OP_SRC, withAlpha, nullptr, texture.image, 0, 0, 0, 0, 0, 0,
                                 width, height);
    } else {
        // The colours read as opaque, then masked by their own alpha: premultiplied.
        pixman_image_t* const colours =
            borrow(bgra ? PIXMAN_x8r8g8b8 : PIXMAN_x8b8g8r8, width, height, pixels);
        // The mask scales colour and alpha alike: colour 200 at alpha 128 is stored as 100, and
        // the opaque 255 becomes 128. Rounding costs a little, as read() then gives 199.
        pixman_image_composite32(PIXMAN_OP_SRC, colours, withAlpha, texture.image, 0, 0, 0, 0, 0, 0,
                                 width, height);
        pixman_image_unref(colours);
    }
    pixman_image_unref(withAlpha);
    return true;
}

bool PixmanTextures::defineCopyTarget(SoftTexture& texture, int width, int height) {
    texture.redefine(width, height, RenderDriver::Filter::Nearest, false, true);
    if (width <= 0 || height <= 0) {
        return true;
    }
    texture.image = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
    return texture.image != nullptr;
}

// Writes height rows of 4 * width bytes, which the caller must provide; without an image they are
// all zero.
void PixmanTextures::read(const SoftTexture& texture, uint8_t* bgra) {
    const size_t rowBytes = static_cast<size_t>(texture.width) * 4;
    if (texture.image == nullptr) {
        std::memset(bgra, 0, rowBytes * static_cast<size_t>(texture.height));
        return;
    }
    const uint8_t* const bits =
        reinterpret_cast<const uint8_t*>(pixman_image_get_data(texture.image));
    // The stride can exceed the row's own bytes: pixman pads rows to 4 bytes, so an a8 row 5 wide
    // takes 8.
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(texture.image));
    // pixman keeps colours premultiplied and has no way back, so the division is done here.
    for (int y = 0; y < texture.height; ++y) {
        // Copy targets are turned over: with height 4, output row 0 comes from stored row 3.
        const int from = texture.rowsUp ? texture.height - 1 - y : y;
        const uint8_t* const row = bits + stride * static_cast<size_t>(from);
        uint8_t* const out = bgra + rowBytes * static_cast<size_t>(y);
        for (int x = 0; x < texture.width; ++x) {
            uint8_t* const texel = out + static_cast<size_t>(x) * 4;
            if (texture.alphaOnly) {
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = row[x];
                continue;
            }
            uint32_t word = 0;
            std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
            // A copy target's top byte is unused, so it counts as opaque and its colours pass
            // through unchanged.
            const uint32_t alpha = texture.rowsUp ? 255 : word >> 24;
            for (int channel = 0; channel < 3; ++channel) {
                const uint32_t value = (word >> (8 * channel)) & 0xff;
                texel[channel] = alpha == 0 ? 0 : straight(value, alpha);
            }
            texel[3] = static_cast<uint8_t>(alpha);
        }
    }
}

// Counts only textures that hold an image, so a name created but not yet filled adds nothing.
int PixmanTextures::count() const {
    int live = 0;
    for (const auto& texture : m_textures) {
        live += texture != nullptr && texture->image != nullptr ? 1 : 0;
    }
    return live;
}

size_t PixmanTextures::bytes() const {
    size_t total = 0;
    for (const auto& texture : m_textures) {
        if (texture != nullptr && texture->image != nullptr) {
            // Stride times height takes in the row padding, so this is the memory of the pixels,
            // not a count of texels.
            total += static_cast<size_t>(pixman_image_get_stride(texture->image)) *
                     static_cast<size_t>(texture->height);
        }
    }
    return total;
}
