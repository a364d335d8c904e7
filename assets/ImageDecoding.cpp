#include "assets/ImageDecoding.h"

#include "assets/ImageContainer.h"
#include "core/AssetIO.h"
#include "core/FileLoaderError.h"

#include <SDL_image.h>

#include <cstdint>

namespace {

const Uint32 kRedMask = 0x00ff0000;
const Uint32 kGreenMask = 0x0000ff00;
const Uint32 kBlueMask = 0x000000ff;
const Uint32 kAlphaMask = 0xff000000;
const int kMaximumSide = 2048;

bool hasRendererLayout(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format->BitsPerPixel == 32 && format->Rmask == kRedMask && format->Gmask == kGreenMask &&
           format->Bmask == kBlueMask && format->Amask == kAlphaMask;
}

// SDL_RWops over an AssetIO, for one decode; the stream is not owned.
int streamSeek(SDL_RWops* context, int offset, int whence) {
    AssetIO* const stream = static_cast<AssetIO*>(context->hidden.unknown.data1);
    stream->seek(offset, whence);
    return stream->tell();
}

int streamRead(SDL_RWops* context, void* buffer, int size, int count) {
    if (size <= 0 || count <= 0) {
        return 0;
    }
    AssetIO* const stream = static_cast<AssetIO*>(context->hidden.unknown.data1);
    return int(stream->read(buffer, size_t(size), size_t(count)));
}

int streamWrite(SDL_RWops*, const void*, int, int) {
    return 0;
}

int streamClose(SDL_RWops* context) {
    AssetIO* const stream = static_cast<AssetIO*>(context->hidden.unknown.data1);
    const int result = stream->close();
    SDL_FreeRW(context);
    return result;
}

// Two whole bytes with no room for blue: how the classic library describes SDL_image's grey and
// alpha (a grey PNG with a transparent value, expanded). The red mask holds the grey and the green
// mask the alpha.
bool isGreyAndAlpha(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 2 && format->Amask == 0 && format->Rloss == 0 &&
           format->Gloss == 0 && format->Rmask != 0 && format->Gmask != 0;
}

Uint32 readPixel(const Uint8* at, int bytesPerPixel) {
    Uint32 value = 0;
    for (int i = bytesPerPixel - 1; i >= 0; --i) {
        value = value << 8 | at[i];
    }
    return value;
}

Uint32 rendererWord(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return Uint32(a) << 24 | Uint32(r) << 16 | Uint32(g) << 8 | b;
}

// Copies every pixel that write turns into a renderer word, given the pixel's bytes; write
// returns false for a pixel that stays transparent black.
template <class Write> void copyPixels(SDL_Surface* source, SDL_Surface* target, Write write) {
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    const int bytesPerPixel = source->format->BytesPerPixel;
    for (int y = 0; y < source->h; ++y) {
        const Uint8* from = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        Uint32* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < source->w; ++x) {
            Uint32 word = 0;
            if (write(from + x * bytesPerPixel, word)) {
                to[x] = word;
            }
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
}

// One channel of a packed pixel. Its value is stretched over 0..255 with rounding (a 5-bit 31 is
// 255), the same on both libraries: the classic one shifts (31 becomes 248) where SDL2 stretches.
struct Channel {
    explicit Channel(Uint32 channelMask) : mask(channelMask) {
        if (mask != 0) {
            while (((mask >> shift) & 1u) == 0) {
                ++shift;
            }
            top = mask >> shift;
        }
    }
    Uint8 of(Uint32 pixel) const {
        if (mask == 0) {
            return 0;
        }
        const Uint32 value = (pixel & mask) >> shift;
        // Whole bytes, as nearly every picture has, need no stretching.
        if (top == 255) {
            return Uint8(value);
        }
        return Uint8((uint64_t(value) * 255 + top / 2) / top);
    }
    Uint32 mask;
    int shift = 0;
    Uint32 top = 1;
};

// Grey then alpha in every pixel's two bytes, read from the format's masks or, for a surface the
// library could not describe, from the bytes' order in memory.
void copyGreyAndAlpha(SDL_Surface* source, SDL_Surface* target, bool byMasks) {
    const SDL_PixelFormat* const format = source->format;
    const Channel grey(byMasks ? format->Rmask : 0);
    const Channel alpha(byMasks ? format->Gmask : 0);
    copyPixels(source, target, [byMasks, &grey, &alpha](const Uint8* at, Uint32& word) {
        if (!byMasks) {
            word = rendererWord(at[0], at[0], at[0], at[1]);
            return true;
        }
        const Uint32 pixel = readPixel(at, 2);
        const Uint8 value = grey.of(pixel);
        word = rendererWord(value, value, value, alpha.of(pixel));
        return true;
    });
}

// A palette's index or a packed pixel: its colour key and the 24-bit rule make it transparent
// black; otherwise the alpha is its own, else the surface's (per-surface alpha), else opaque.
void copyByFormat(SDL_Surface* source, SDL_Surface* target) {
    const SDL_PixelFormat* const format = source->format;
    const int bytesPerPixel = format->BytesPerPixel;
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 notAlpha = ~format->Amask;
    const Uint32 key = format->colorkey & notAlpha;
    const Uint8 surfaceAlpha = (source->flags & SDL_SRCALPHA) != 0 ? format->alpha : 255;
    if (format->palette != nullptr) {
        const SDL_Palette* const palette = format->palette;
        copyPixels(source, target, [=](const Uint8* at, Uint32& word) {
            const int index = at[0];
            if ((keyed && Uint32(index) == key) || index >= palette->ncolors) {
                return false;
            }
            const SDL_Color& colour = palette->colors[index];
            word = rendererWord(colour.r, colour.g, colour.b, surfaceAlpha);
            return true;
        });
        return;
    }
    const Channel red(format->Rmask);
    const Channel green(format->Gmask);
    const Channel blue(format->Bmask);
    const Channel alpha(format->Amask);
    // Pure black stays transparent in a 24-bit picture, as the colour the file itself names
    // transparent does; everything else arrives opaque.
    const bool blackKeyed = bytesPerPixel == 3;
    const Uint32 colourBits = format->Rmask | format->Gmask | format->Bmask;
    copyPixels(source, target, [&, bytesPerPixel](const Uint8* at, Uint32& word) {
        const Uint32 pixel = readPixel(at, bytesPerPixel);
        if ((keyed && (pixel & notAlpha) == key) || (blackKeyed && (pixel & colourBits) == 0)) {
            return false;
        }
        word = rendererWord(red.of(pixel), green.of(pixel), blue.of(pixel),
                            format->Amask != 0 ? alpha.of(pixel) : surfaceAlpha);
        return true;
    });
}

Uint8 scaleChannel(Uint8 value, float factor) {
    const float scaled = float(value) * factor;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : Uint8(scaled);
}

} // namespace

std::vector<uint8_t> readWholeStream(AssetIO* stream) {
    stream->seek(0, AssetIO::kSeekEnd);
    const int32_t size = stream->tell();
    if (size <= 0) {
        return std::vector<uint8_t>();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream->seek(0, AssetIO::kSeekSet);
    if (stream->read(bytes.data(), bytes.size(), 1) != 1) {
        return std::vector<uint8_t>();
    }
    return bytes;
}

const char* checkImageBytes(const std::vector<uint8_t>& bytes, ImageKind& kind) {
    ImageHeader header;
    if (const char* problem = readImageHeader(bytes.data(), bytes.size(), header)) {
        return problem;
    }
    if (const char* damage = findImageContainerDamage(bytes.data(), bytes.size())) {
        return damage;
    }
    kind = header.kind;
    return nullptr;
}

SDL_Surface* decodeImageOfKind(SDL_RWops* source, ImageKind kind) {
    switch (kind) {
    case ImageKind::kPng:
        return IMG_LoadPNG_RW(source);
    case ImageKind::kJpeg:
        return IMG_LoadJPG_RW(source);
    case ImageKind::kGif:
        return IMG_LoadGIF_RW(source);
    case ImageKind::kBmp:
        return IMG_LoadBMP_RW(source);
    case ImageKind::kTiff:
        return IMG_LoadTIF_RW(source);
    }
    return nullptr;
}

SDL_Surface* createRendererSurface(int width, int height) {
    SDL_Surface* const surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, kRedMask,
                                                      kGreenMask, kBlueMask, kAlphaMask);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, 0);
    }
    return surface;
}

SurfaceBytes decodedBytes(const SDL_Surface* surface, ImageKind kind) {
    // SDL_image's PNG decoder gives two bytes a pixel for nothing else.
    return kind == ImageKind::kPng && surface->format->BytesPerPixel == 2
               ? SurfaceBytes::GreyThenAlpha
               : SurfaceBytes::AsFormatted;
}

SDL_Surface* convertToRendererLayout(SDL_Surface* source, SurfaceBytes bytes) {
    if (bytes == SurfaceBytes::AsFormatted && hasRendererLayout(source)) {
        return source;
    }
    SDL_Surface* const converted = createRendererSurface(source->w, source->h);
    if (converted == nullptr) {
        SDL_FreeSurface(source);
        throw kFileLoaderBadData;
    }
    const SDL_PixelFormat* const format = source->format;
    if (bytes == SurfaceBytes::GreyThenAlpha || isGreyAndAlpha(format)) {
        copyGreyAndAlpha(source, converted, bytes == SurfaceBytes::AsFormatted);
    } else if (format->BitsPerPixel >= 8 &&
               (format->BytesPerPixel > 1 || format->palette != nullptr)) {
        copyByFormat(source, converted);
    } else {
        // Fewer bits than a byte a pixel: left to SDL's blit, which honours a colour key.
        if (format->Amask != 0) {
            SDL_SetAlpha(source, 0, 255);
        }
        SDL_BlitSurface(source, nullptr, converted, nullptr);
    }
    SDL_FreeSurface(source);
    return converted;
}

SDL_Surface* limitToMaximumSize(SDL_Surface* source) {
    const int w = source->w;
    const int h = source->h;
    if (w <= kMaximumSide && h <= kMaximumSide) {
        return source;
    }
    int newWidth = kMaximumSide;
    int newHeight = kMaximumSide;
    if (w > h) {
        newHeight = int(int64_t(h) * kMaximumSide / w);
    } else {
        newWidth = int(int64_t(w) * kMaximumSide / h);
    }
    // A very thin image would otherwise lose its last row or column altogether.
    newWidth = newWidth < 1 ? 1 : newWidth;
    newHeight = newHeight < 1 ? 1 : newHeight;
    SDL_Surface* const scaled = createRendererSurface(newWidth, newHeight);
    if (scaled == nullptr) {
        SDL_FreeSurface(source);
        throw kFileLoaderBadData;
    }
    SDL_LockSurface(source);
    SDL_LockSurface(scaled);
    for (int y = 0; y < newHeight; ++y) {
        const int sourceY = int(int64_t(y) * h / newHeight);
        const Uint32* sourceRow = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source->pixels) + sourceY * source->pitch);
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
        for (int x = 0; x < newWidth; ++x) {
            row[x] = sourceRow[int64_t(x) * w / newWidth];
        }
    }
    SDL_UnlockSurface(scaled);
    SDL_UnlockSurface(source);
    SDL_FreeSurface(source);
    return scaled;
}

SDL_Surface* decodeTintedImage(AssetIO* stream, const ImageTint& tint) {
    // The decoders never come back from some damaged files, so the container is looked at
    // first; then the decode reads the stream afresh from its start.
    const std::vector<uint8_t> bytes = readWholeStream(stream);
    ImageKind kind = ImageKind::kPng;
    if (bytes.empty() || checkImageBytes(bytes, kind) != nullptr) {
        stream->close();
        throw kFileLoaderBadData;
    }
    stream->seek(0, AssetIO::kSeekSet);
    SDL_RWops* const adapter = SDL_AllocRW();
    if (adapter == nullptr) {
        stream->close();
        throw kFileLoaderBadData;
    }
    adapter->hidden.unknown.data1 = stream;
    adapter->seek = streamSeek;
    adapter->read = streamRead;
    adapter->write = streamWrite;
    adapter->close = streamClose;
    SDL_Surface* const decoded = decodeImageOfKind(adapter, kind);
    SDL_RWclose(adapter);
    if (decoded == nullptr) {
        throw kFileLoaderBadData;
    }
    SDL_Surface* const surface = convertToRendererLayout(decoded, decodedBytes(decoded, kind));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->pitch / 4; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            row[x] = SDL_MapRGBA(surface->format, scaleChannel(r, tint.m_red),
                                 scaleChannel(g, tint.m_green), scaleChannel(b, tint.m_blue),
                                 scaleChannel(a, tint.m_alpha));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}
