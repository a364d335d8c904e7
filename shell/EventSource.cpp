#include "shell/EventSource.h"

bool SdlEventSource::poll(SDL_Event& event) {
    return SDL_PollEvent(&event) != 0;
}

int SdlEventSource::getModState() {
    return static_cast<int>(SDL_GetModState());
}
