/*
 * Passes the main loop's time calls straight to SDL.
 */
#include "shell/Clock.h"

#include <SDL.h>

uint32_t SdlClock::getTicks() {
    return SDL_GetTicks();
}

void SdlClock::delay(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}
