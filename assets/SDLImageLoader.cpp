#include "assets/SDLImageLoader.h"

#include "app/Application.h"
#include "assets/ImageDecoding.h"
#include "core/AssetIO.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <SDL_image.h>

#include <cstdio>
#include <memory>

namespace {

// One buffer for the whole file; a stream that cannot say its size or come up with all of it
// is a file that cannot be read.
std::unique_ptr<uint8_t[]> readWholeStream(AssetIO* stream, int32_t& size) {
    stream->seek(0, AssetIO::kSeekEnd);
    size = stream->tell();
    if (size <= 0) {
        stream->close();
        throw kFileLoaderCannotOpen;
    }
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(size)]);
    stream->seek(0, AssetIO::kSeekSet);
    const size_t items = stream->read(buffer.get(), size_t(size), 1);
    stream->close();
    if (items != 1) {
        throw kFileLoaderCannotOpen;
    }
    return buffer;
}

} // namespace

Asset* SDLImageLoader::load(Application* application, AssetIO* stream) {
    int32_t size = 0;
    const std::unique_ptr<uint8_t[]> buffer = readWholeStream(stream, size);
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromMem(buffer.get(), size), 1);
    if (surface == nullptr) {
        std::printf("\nError is *** %s\n", SDL_GetError());
        throw kFileLoaderBadData;
    }
    const SurfaceOwner owned(limitToMaximumSize(convertToRendererLayout(surface)));
    SDL_LockSurface(owned.get());
    Image* const image = application->getGraphics()->createImage(
        owned->pixels, owned->pitch * owned->h, owned->w, owned->h, owned->pitch);
    SDL_UnlockSurface(owned.get());
    return image;
}
