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

// The surface in the renderer's layout: returned as it is when it already is, otherwise a new
// surface replaces it (the source is freed). What a pixel means is read from the surface's
// format (its bytes per pixel and masks), whatever file it came from. A 24-bit source keys out
// pure black and its own colour key, so those pixels stay transparent and all others arrive
// opaque; a source with alpha keeps its alpha; two whole bytes with no room for blue are grey
// and alpha; palette and other layouts are blitted, honouring their colour key.
SDL_Surface* convertToRendererLayout(SDL_Surface* source);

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
