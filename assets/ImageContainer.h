#pragma once

// A look at the container of a PNG or GIF file before its bytes reach SDL_image, whose decoders
// never return from some damaged files (a chunk that claims more bytes than the file holds,
// blocks that run off the end). Only the framing is walked, never the pixels:
// - PNG: the signature; every chunk's length within the file; IHDR first, 13 bytes, with a size
//   above 0 and a bit depth that its colour type allows; PLTE at most once, before the image
//   data, required for palette images and refused for grey ones; the IDAT chunks one after
//   another and holding at least one byte; no other critical chunk; IEND present.
// - GIF: the header and screen descriptor, the colour tables, every extension and image with
//   their sub-blocks, each image holding data and no side over kMaxImageSide, and the trailer.
// - BMP: the whole header, and every row of an uncompressed one.
// Any other kind of file is left to its decoder. Pure function of the bytes; any thread.

#include <cstddef>
#include <cstdint>

// Null when the bytes may go to the decoder; otherwise what does not add up, in a few words.
const char* findImageContainerDamage(const uint8_t* bytes, size_t size);

// The kinds of picture the game decodes, told by their first bytes whatever the file is called.
enum class ImageKind { kPng, kJpeg, kGif, kBmp, kTiff };

struct ImageHeader {
    ImageKind kind = ImageKind::kPng;
    // The size the decoder will allocate: a GIF's first image, a BMP's height without its sign.
    uint32_t width = 0;
    uint32_t height = 0;
};

// Pixels a picture may have before it is decoded: a photo of some 5000 x 5000 still loads (and
// is scaled into the texture limit), while a small file that claims 16000 x 16000 cannot make
// the loader allocate a gigabyte.
constexpr uint64_t kMaxImagePixels = 25000000;
// The widest and tallest picture the game decodes, whatever its pixel count: a decoder given a
// side of 16384 or more may not come back (a thin GIF of 16384 x 1 crashes one).
constexpr uint32_t kMaxImageSide = 16383;

// Reads the kind and size from the header, before any decoder sees the bytes. Null when they
// are PNG, JPEG, GIF, BMP or TIFF of a size above 0 by 0, no side over kMaxImageSide and at most
// kMaxImagePixels (for a GIF, its screen too has no side over kMaxImageSide), and a JPEG
// reaches its end marker (a cut one would be filled in grey); otherwise, in a few words, why not.
// Pure function of the bytes; any thread.
const char* readImageHeader(const uint8_t* bytes, size_t size, ImageHeader& header);
