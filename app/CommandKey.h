#pragma once

// Whether a command key is held in an SDL modifier mask. X11 never reports
// the meta bits and Super carries no modifier bit at all, so Control serves
// as the command key on this platform: the quit, hide and paste keys all ask
// here. Handlers still receive SDL's own mask.

#include <SDL.h>

inline bool isCommandDown(int modifiers) {
    return (modifiers & (KMOD_META | KMOD_CTRL)) != 0;
}
