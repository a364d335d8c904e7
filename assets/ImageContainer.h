#pragma once

// A look at the container of a PNG or GIF file before its bytes reach SDL_image, whose decoders
// never return from some damaged files (a chunk that claims more bytes than the file holds,
// blocks that run off the end). Only the framing is walked, never the pixels:
// - PNG: the signature; every chunk's length within the file; IHDR first, 13 bytes, with a size
//   above 0 and a bit depth that its colour type allows; PLTE at most once, before the image
//   data, required for palette images and refused for grey ones; the IDAT chunks one after
//   another and holding at least one byte; no other critical chunk; IEND present.
// - GIF: the header and screen descriptor, the colour tables, every extension and image with
//   their sub-blocks, each image holding data, and the trailer.
// Any other kind of file is left to its decoder. Pure function of the bytes; any thread.

#include <cstddef>
#include <cstdint>

// Null when the bytes may go to the decoder; otherwise what does not add up, in a few words.
const char* findImageContainerDamage(const uint8_t* bytes, size_t size);
