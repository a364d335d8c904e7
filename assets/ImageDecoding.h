#pragma once

// The pixel work shared by the image loaders, on SDL surfaces in the renderer's layout: 32 bits
// per pixel whose bytes in memory are blue, green, red, alpha (red mask 0xff0000, green
// 0xff00, blue 0xff, alpha 0xff000000). Surfaces made here start zero-filled, every pixel
// transparent black. Loader thread; no OpenGL.

#include "assets/ImageContainer.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

class AssetIO;

// Owns a surface, freed with SDL_FreeSurface (which also lifts a lock left on it), so that a
// loader that throws half-way drops what it decoded.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceOwner = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Factors for red, green, blue and alpha.
struct ImageTint {
    float m_red;
    float m_green;
    float m_blue;
    float m_alpha;
};

// The stream's bytes from its start to its end, read as one item; the stream stays open, left
// at its end. Empty when the stream cannot say its size or give all of it.
std::vector<uint8_t> readWholeStream(AssetIO* stream);

// A zero-filled surface of the given size in the renderer's layout, or null.
SDL_Surface* createRendererSurface(int width, int height);

// How a surface's bytes are read: as its format says, or as two bytes a pixel, grey then alpha in
// memory, whatever the format says. SDL_image hands a grey PNG with a transparent value over in
// that layout; the classic library describes it (red mask the grey, green mask the alpha) but
// sdl12-compat cannot and labels the surface as 16-bit RGB.
enum class SurfaceBytes { AsFormatted, GreyThenAlpha };

// How to read the bytes of a surface decodeImageOfKind gave for that kind.
SurfaceBytes decodedBytes(const SDL_Surface* surface, ImageKind kind);

// The surface in the renderer's layout: returned as it is when it already is, otherwise a new
// surface replaces it (the source is freed). What a pixel means is read from its bytes as said,
// whatever file it came from, the same on both libraries. A pixel of the surface's colour key is
// transparent black, and so is pure black in a 24-bit surface; a palette's entry gives the
// colour; packed channels are stretched over 0..255 with rounding; the alpha is the pixel's own,
// else the per-surface alpha, else opaque. Fewer bits than a byte a pixel are left to SDL's blit.
SDL_Surface* convertToRendererLayout(SDL_Surface* source,
                                     SurfaceBytes bytes = SurfaceBytes::AsFormatted);

// Why the bytes may not go to a decoder, in a few words, or null: the header must name one of
// the kinds the game takes, at a size it takes (ImageContainer.h), and the container must hold
// together. kind is set when it is null.
const char* checkImageBytes(const std::vector<uint8_t>& bytes, ImageKind& kind);

// Decodes with the decoder of that kind only, so that a file renamed from another kind is never
// tried by SDL_image's other decoders. The source is not closed. Null when it does not decode.
SDL_Surface* decodeImageOfKind(SDL_RWops* source, ImageKind kind);

// Nearest-neighbour downscale into 2048 x 2048, keeping the aspect ratio within integer
// rounding and no side below 1; the surface itself when it fits (the larger one is freed).
SDL_Surface* limitToMaximumSize(SDL_Surface* source);

// Decodes an image read in place from the stream (closed by the decode) and multiplies every
// channel by the tint, clamped to 0..255. Throws FileLoaderError 0 when it cannot be decoded or
// checkImageBytes refuses it; the stream is closed then too.
// The caller frees the surface.
SDL_Surface* decodeTintedImage(AssetIO* stream, const ImageTint& tint);
