/*
 * Feeds the main loop from SDL and checks while compiling that the program's own key names agree
 * with SDL's. The handlers compare raw SDL values with those names, so a differing constant would
 * make a key silently do nothing or act as another. The checks stop the build instead.
 */
#include "shell/EventSource.h"

#include "app/KeyCodes.h"

// The handlers get SDL's key symbols and modifier bits unchanged and know
// them by the names in KeyCodes.h.
static_assert(KeyCodes::kBackspace == SDLK_BACKSPACE && KeyCodes::kReturn == SDLK_RETURN &&
                  KeyCodes::kEscape == SDLK_ESCAPE && KeyCodes::kDelete == SDLK_DELETE &&
                  KeyCodes::kRight == SDLK_RIGHT && KeyCodes::kLeft == SDLK_LEFT &&
                  KeyCodes::kUp == SDLK_UP && KeyCodes::kDown == SDLK_DOWN &&
                  KeyCodes::kSpace == SDLK_SPACE,
              "KeyCodes.h names other keys than SDL's");
// A letter that a handler starts to use needs its own line here, or a wrong value for it would go
// unnoticed.
static_assert(KeyCodes::kLetterM == SDLK_m && KeyCodes::kLetterP == SDLK_p &&
                  KeyCodes::kLetterV == SDLK_v && KeyCodes::kLetterE == SDLK_e &&
                  KeyCodes::kLetterR == SDLK_r && KeyCodes::kLetterX == SDLK_x,
              "KeyCodes.h names other letters than SDL's");
static_assert(KeyCodes::kModLeftCtrl == KMOD_LCTRL && KeyCodes::kModRightCtrl == KMOD_RCTRL &&
                  KeyCodes::kModLeftMeta == KMOD_LMETA && KeyCodes::kModRightMeta == KMOD_RMETA &&
                  KeyCodes::kModCtrl == KMOD_CTRL && KeyCodes::kModMeta == KMOD_META,
              "KeyCodes.h names other modifier bits than SDL's");

// SDL returns 1 when it took an event off the queue and 0 when the queue was empty; event holds
// nothing new after false.
bool SdlEventSource::poll(SDL_Event& event) {
    return SDL_PollEvent(&event) != 0;
}

int SdlEventSource::getModState() {
    return static_cast<int>(SDL_GetModState());
}
