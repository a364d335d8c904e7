#include "graphics/SdlVideoDriver.h"

#include <SDL.h>

namespace {

const int kVideoInitAttempts = 20;
const Uint32 kVideoInitRetryMs = 100;

} // namespace

bool SdlVideoDriver::initVideo() {
    // An X server whose last client has just gone resets and refuses connections for a moment;
    // leaving full screen closes our connection, so the next one can land in that moment.
    for (int attempt = 0; attempt < kVideoInitAttempts; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        SDL_Delay(kVideoInitRetryMs);
    }
    return false;
}

void SdlVideoDriver::quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlVideoDriver::enableUnicode(bool enable) {
    SDL_EnableUNICODE(enable ? 1 : 0);
}

void SdlVideoDriver::setWindowIcon(int width, int height, const uint32_t* pixels) {
    // SDL turns the picture into the window's icon (its alpha into the mask) at once, so the
    // surface only lends the pixels for the call.
    SDL_Surface* const icon =
        SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    if (icon == nullptr) {
        return;
    }
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

bool SdlVideoDriver::getDesktopSize(int& width, int& height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr || info->current_w <= 0 || info->current_h <= 0) {
        return false;
    }
    width = info->current_w;
    height = info->current_h;
    return true;
}

const char* SdlVideoDriver::getError() {
    return SDL_GetError();
}
