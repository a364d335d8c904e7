#include "assets/BBImageLoader.h"

#include "assets/ImageDecoding.h"
#include "assets/LoadContext.h"
#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "graphics/Image.h"

namespace {

const char kDefaultSheet[] = "Themes/default/Images/bloops_default.png";
const int kAtlasWidth = 512;
const int kAtlasHeight = 256;
const int kCell = 64;
const int kLastColumnX = 448;

} // namespace

Asset* BBImageLoader::load(LoadContext& context, AssetIO*) {
    SDL_Surface* const atlas = createRendererSurface(kAtlasWidth, kAtlasHeight);
    if (atlas == nullptr) {
        throw kFileLoaderBadData;
    }
    const RefPtr<AssetIO> sheetStream = RefPtr<AssetIO>::adopt(context.openStream(kDefaultSheet));
    if (!sheetStream) {
        SDL_FreeSurface(atlas);
        throw kFileLoaderCannotOpen;
    }
    SDL_Surface* sheet = nullptr;
    try {
        sheet = decodeTintedImage(sheetStream.get(), ImageTint{1, 1, 1, 1});
    } catch (...) {
        SDL_FreeSurface(atlas);
        throw;
    }
    SDL_SetAlpha(sheet, 0, 255);
    for (int y = 0; y < kAtlasHeight; y += kCell) {
        SDL_Rect cell = {Sint16(kLastColumnX), Sint16(y), Uint16(kCell), Uint16(kCell)};
        SDL_Rect target = cell;
        SDL_BlitSurface(sheet, &cell, atlas, &target);
    }
    SDL_FreeSurface(sheet);
    SDL_LockSurface(atlas);
    Image* const image = context.createImage(atlas->pixels, atlas->pitch * atlas->h, atlas->w,
                                             atlas->h, atlas->pitch);
    SDL_UnlockSurface(atlas);
    SDL_FreeSurface(atlas);
    return image;
}
