#include "assets/SDLImageLoader.h"

#include "assets/ImageDecoding.h"
#include "assets/LoadContext.h"
#include "core/AssetIO.h"
#include "graphics/Image.h"

#include <SDL_image.h>

#include <cstdio>
#include <vector>

Asset* SDLImageLoader::load(LoadContext& context, AssetIO* stream) {
    // One buffer for the whole file; a stream that cannot say its size or come up with all of
    // it is a file that cannot be read.
    const std::vector<uint8_t> bytes = readWholeStream(stream);
    stream->close();
    if (bytes.empty()) {
        throw kFileLoaderCannotOpen;
    }
    ImageKind kind = ImageKind::kPng;
    if (const char* problem = checkImageBytes(bytes, kind)) {
        std::printf("\nError is *** %s\n", problem);
        throw kFileLoaderBadData;
    }
    SDL_RWops* const source = SDL_RWFromMem(const_cast<uint8_t*>(bytes.data()), int(bytes.size()));
    if (source == nullptr) {
        throw kFileLoaderBadData;
    }
    SDL_Surface* surface = decodeImageOfKind(source, kind);
    SDL_RWclose(source);
    if (surface == nullptr) {
        std::printf("\nError is *** %s\n", SDL_GetError());
        throw kFileLoaderBadData;
    }
    const SurfaceOwner owned(
        limitToMaximumSize(convertToRendererLayout(surface, decodedBytes(surface, kind))));
    // A texture the renderer cannot make would draw as nothing, or not at all.
    const int largest = context.largestImageSide();
    if (largest > 0 && (owned->w > largest || owned->h > largest)) {
        std::printf("\nError is *** picture larger than the renderer's largest texture\n");
        throw kFileLoaderBadData;
    }
    SDL_LockSurface(owned.get());
    Image* const image = context.createImage(owned->pixels, owned->pitch * owned->h, owned->w,
                                             owned->h, owned->pitch);
    SDL_UnlockSurface(owned.get());
    return image;
}
