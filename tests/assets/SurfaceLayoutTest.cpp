// Every surface layout a decoder can hand over, built directly as an SDL surface whatever file
// it would come from, arrives in the renderer's layout with its colours and transparency: palettes
// with a colour key or per-surface alpha, grey and alpha as either library describes it, packed
// 16-bit channels stretched over 0..255, 24-bit pictures keyed on black and on their own colour,
// and 32-bit ones in any channel order. A layout the running library cannot make is named.

#include "assets/ImageDecoding.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Masks {
    Uint32 r;
    Uint32 g;
    Uint32 b;
    Uint32 a;
};

struct SurfaceCase {
    std::string what;
    int bitsPerPixel;
    Masks masks;
    std::vector<SDL_Color> palette;
    // Each pixel's value, stored in the surface's bytes as SDL stores a pixel of its size.
    std::vector<Uint32> pixels;
    long colourKey;   // -1: none
    int surfaceAlpha; // -1: none
    SurfaceBytes bytes;
    // 0xAARRGGBB per pixel; a transparent pixel is transparent black.
    std::vector<Uint32> expected;
};

SDL_Color rgb(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Color colour;
    colour.r = r;
    colour.g = g;
    colour.b = b;
    colour.unused = 0;
    return colour;
}

std::vector<SDL_Color> greyRamp() {
    std::vector<SDL_Color> ramp;
    for (int i = 0; i < 256; ++i) {
        ramp.push_back(rgb(Uint8(i), Uint8(i), Uint8(i)));
    }
    return ramp;
}

// Two bytes a pixel, grey first in memory: the value a little-endian store gives.
Uint32 greyThenAlpha(Uint8 grey, Uint8 alpha) {
    return Uint32(alpha) << 8 | grey;
}

const Masks kRgb565{0xf800, 0x07e0, 0x001f, 0};
const Masks kNoMasks{0, 0, 0, 0};

std::vector<SurfaceCase> surfaceCases() {
    const auto asFormatted = SurfaceBytes::AsFormatted;
    const std::vector<Uint32> greyPixels = {greyThenAlpha(77, 255), greyThenAlpha(200, 128),
                                            greyThenAlpha(0, 0)};
    const std::vector<Uint32> greyWords = {0xff4d4d4d, 0x80c8c8c8, 0};
    return {
        {"8-bit palette with a colour key",
         8,
         kNoMasks,
         {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255)},
         {0, 1, 2, 3},
         2,
         -1,
         asFormatted,
         {0xffff0000, 0xff00ff00, 0, 0xffffffff}},
        // A black entry stays: only 24-bit pictures are keyed on black.
        {"8-bit grey palette with a colour key",
         8,
         kNoMasks,
         greyRamp(),
         {0, 77, 255},
         255,
         -1,
         asFormatted,
         {0xff000000, 0xff4d4d4d, 0}},
        {"8-bit palette with per-surface alpha",
         8,
         kNoMasks,
         {rgb(255, 0, 0), rgb(0, 255, 0)},
         {0, 1},
         -1,
         100,
         asFormatted,
         {0x64ff0000, 0x6400ff00}},
        {"16-bit grey and alpha as the classic library describes it",
         16,
         {0xff, 0xff00, 0xff0000, 0},
         {},
         greyPixels,
         0,
         -1,
         asFormatted,
         greyWords},
        // sdl12-compat cannot describe grey and alpha and writes 16-bit RGB on the surface; the
        // decoder says how its bytes are read.
        {"16-bit grey and alpha labelled as RGB",
         16,
         kRgb565,
         {},
         greyPixels,
         0,
         -1,
         SurfaceBytes::GreyThenAlpha,
         greyWords},
        {"16-bit 5-6-5",
         16,
         kRgb565,
         {},
         {0xf800, 0x07e0, 0x001f, 0x8410, 0},
         -1,
         -1,
         asFormatted,
         {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff848284, 0xff000000}},
        {"16-bit 5-5-5 with a colour key",
         16,
         {0x7c00, 0x03e0, 0x001f, 0},
         {},
         {0x7c00, 0x001f, 0x7fff},
         0x001f,
         -1,
         asFormatted,
         {0xffff0000, 0, 0xffffffff}},
        {"16-bit 4-4-4-4 with alpha",
         16,
         {0x0f00, 0x00f0, 0x000f, 0xf000},
         {},
         {0xff00, 0x80f0, 0x0000},
         -1,
         -1,
         asFormatted,
         {0xffff0000, 0x8800ff00, 0}},
        {"24-bit red first with its colour key",
         24,
         {0xff, 0xff00, 0xff0000, 0},
         {},
         {0x1e0ac8, 0x000000, 0x030201, 0x010101},
         0x030201,
         -1,
         asFormatted,
         {0xffc80a1e, 0, 0, 0xff010101}},
        {"24-bit blue first",
         24,
         {0xff0000, 0xff00, 0xff, 0},
         {},
         {0xc80a1e, 0x000000},
         -1,
         -1,
         asFormatted,
         {0xffc80a1e, 0}},
        {"32-bit red first with alpha",
         32,
         {0xff, 0xff00, 0xff0000, 0xff000000},
         {},
         {0x401e0ac8, 0xff000000, 0x00ffffff},
         -1,
         -1,
         asFormatted,
         {0x40c80a1e, 0xff000000, 0x00ffffff}},
        {"32-bit alpha first in memory",
         32,
         {0xff00, 0xff0000, 0xff000000, 0xff},
         {},
         {0x1e0ac840},
         -1,
         -1,
         asFormatted,
         {0x40c80a1e}},
        {"32-bit without alpha, with per-surface alpha and a colour key",
         32,
         {0xff0000, 0xff00, 0xff, 0},
         {},
         {0xc80a1e, 0x00ff00, 0x000000},
         0x00ff00,
         128,
         asFormatted,
         {0x80c80a1e, 0, 0x80000000}},
    };
}

// The case's surface, or null when this library makes another layout of those masks.
SDL_Surface* build(const SurfaceCase& c) {
    const int width = static_cast<int>(c.pixels.size());
    SDL_Surface* const surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, 1, c.bitsPerPixel,
                                                      c.masks.r, c.masks.g, c.masks.b, c.masks.a);
    if (surface == nullptr) {
        return nullptr;
    }
    const SDL_PixelFormat* const format = surface->format;
    // SDL2 counts a 5-5-5 pixel as 15 bits; its bytes are what matter.
    if (format->BytesPerPixel != (c.bitsPerPixel + 7) / 8 ||
        (c.palette.empty() && (format->Rmask != c.masks.r || format->Gmask != c.masks.g ||
                               format->Bmask != c.masks.b || format->Amask != c.masks.a))) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (!c.palette.empty()) {
        std::vector<SDL_Color> colours = c.palette;
        SDL_SetColors(surface, colours.data(), 0, static_cast<int>(colours.size()));
    }
    if (c.colourKey >= 0) {
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY, static_cast<Uint32>(c.colourKey));
    }
    if (c.surfaceAlpha >= 0) {
        SDL_SetAlpha(surface, SDL_SRCALPHA, static_cast<Uint8>(c.surfaceAlpha));
    }
    SDL_LockSurface(surface);
    Uint8* const row = static_cast<Uint8*>(surface->pixels);
    const int bytesPerPixel = format->BytesPerPixel;
    for (size_t x = 0; x < c.pixels.size(); ++x) {
        for (int i = 0; i < bytesPerPixel; ++i) {
            row[x * bytesPerPixel + i] = static_cast<Uint8>(c.pixels[x] >> (8 * i));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

TEST(SurfaceLayout, EveryLayoutArrivesWithItsColoursAndTransparency) {
    ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    std::vector<std::string> notMade;
    for (const SurfaceCase& c : surfaceCases()) {
        SCOPED_TRACE(c.what);
        SDL_Surface* const source = build(c);
        if (source == nullptr) {
            notMade.push_back(c.what);
            continue;
        }
        const SurfaceOwner converted(convertToRendererLayout(source, c.bytes));
        ASSERT_NE(converted, nullptr);
        const SDL_PixelFormat* const format = converted->format;
        EXPECT_EQ(format->BitsPerPixel, 32);
        EXPECT_EQ(format->Rmask, 0x00ff0000u);
        EXPECT_EQ(format->Amask, 0xff000000u);
        const Uint32* const words = static_cast<const Uint32*>(converted->pixels);
        for (size_t x = 0; x < c.expected.size(); ++x) {
            EXPECT_EQ(words[x], c.expected[x])
                << "pixel " << x << std::hex << ": got " << words[x] << ", want " << c.expected[x];
        }
    }
    // Only the classic library can describe grey and alpha; the other cases must all be made.
    for (const std::string& what : notMade) {
        std::printf("not made by this library: %s\n", what.c_str());
        EXPECT_EQ(what, "16-bit grey and alpha as the classic library describes it");
    }
    SDL_Quit();
}

TEST(SurfaceLayout, ASurfaceInTheRenderersLayoutIsUsedAsDecoded) {
    ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    SDL_Surface* const surface = createRendererSurface(2, 1);
    ASSERT_NE(surface, nullptr);
    static_cast<Uint32*>(surface->pixels)[0] = 0x40c80a1e;
    const SurfaceOwner converted(convertToRendererLayout(surface));
    EXPECT_EQ(converted.get(), surface);
    EXPECT_EQ(static_cast<const Uint32*>(converted->pixels)[0], 0x40c80a1eu);
    SDL_Quit();
}

} // namespace
