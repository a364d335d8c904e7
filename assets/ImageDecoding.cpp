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

// Two whole bytes with no room for blue: SDL_image's layout for grey and alpha (a grey PNG with
// a transparent value, expanded). The red mask holds the grey and the green mask the alpha.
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

// Copies every pixel that write turns into a renderer word; write returns false for a pixel
// that stays transparent black.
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
            if (write(readPixel(from + x * bytesPerPixel, bytesPerPixel), word)) {
                to[x] = word;
            }
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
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

SDL_Surface* convertToRendererLayout(SDL_Surface* source) {
    if (hasRendererLayout(source)) {
        return source;
    }
    SDL_Surface* const converted = createRendererSurface(source->w, source->h);
    if (converted == nullptr) {
        SDL_FreeSurface(source);
        throw kFileLoaderBadData;
    }
    const SDL_PixelFormat* const format = source->format;
    if (isGreyAndAlpha(format)) {
        copyPixels(source, converted, [format](Uint32 pixel, Uint32& word) {
            const Uint8 value = Uint8((pixel & format->Rmask) >> format->Rshift);
            word =
                rendererWord(value, value, value, Uint8((pixel & format->Gmask) >> format->Gshift));
            return true;
        });
    } else if (format->BytesPerPixel == 3) {
        // Pure black stays transparent, and so does the colour the file itself names
        // transparent (SDL_image's colour key); everything else arrives opaque.
        const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
        const Uint32 key = format->colorkey;
        copyPixels(source, converted, [format, keyed, key](Uint32 pixel, Uint32& word) {
            Uint8 r, g, b;
            SDL_GetRGB(pixel, const_cast<SDL_PixelFormat*>(format), &r, &g, &b);
            if ((r == 0 && g == 0 && b == 0) || (keyed && pixel == key)) {
                return false;
            }
            word = rendererWord(r, g, b, 255);
            return true;
        });
    } else {
        if (format->Amask != 0) {
            // Without per-surface alpha the blit copies the source's alpha instead of blending.
            SDL_SetAlpha(source, 0, 255);
        }
        // The blit honours a colour key (a GIF's or a palette PNG's transparent entry).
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
    SDL_Surface* const surface = convertToRendererLayout(decoded);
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
