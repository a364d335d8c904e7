/*
 * Makes a fixed piece atlas by opening the default sheet through the load context, blitting four
 * of its cells onto a fresh surface and having the context build an image from the pixels.
 */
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
    const SurfaceOwner atlas(createRendererSurface(kAtlasWidth, kAtlasHeight));
    if (!atlas) {
        throw kFileLoaderBadData;
    }
    {
        // The sheet and its package stream go before the image is made.
        const RefPtr<AssetIO> sheetStream =
            RefPtr<AssetIO>::adopt(context.openStream(kDefaultSheet));
        if (!sheetStream) {
            throw kFileLoaderCannotOpen;
        }
        const SurfaceOwner sheet(decodeTintedImage(sheetStream.get(), ImageTint{1, 1, 1, 1}));
        // With blending off the blit copies alpha along with colour; blended onto a transparent
        // surface, the cells would leave its alpha at zero and stay invisible.
        SDL_SetAlpha(sheet.get(), 0, 255);
        for (int y = 0; y < kAtlasHeight; y += kCell) {
            SDL_Rect cell = {Sint16(kLastColumnX), Sint16(y), Uint16(kCell), Uint16(kCell)};
            SDL_Rect target = cell;
            SDL_BlitSurface(sheet.get(), &cell, atlas.get(), &target);
        }
    }
    SDL_LockSurface(atlas.get());
    // The byte count is pitch times height, so it includes any padding at the row ends.
    Image* const image = context.createImage(atlas->pixels, atlas->pitch * atlas->h, atlas->w,
                                             atlas->h, atlas->pitch);
    SDL_UnlockSurface(atlas.get());
    return image;
}
