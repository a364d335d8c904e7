#pragma once

// Whether a command key is held in a modifier mask. X11 never reports the
// meta bits and Super carries no modifier bit at all, so Control serves as
// the command key on this platform: the quit, hide and paste keys all ask
// here. Handlers still receive the whole mask.

#include "app/KeyCodes.h"

inline bool isCommandDown(int modifiers) {
    return (modifiers & (KeyCodes::kModMeta | KeyCodes::kModCtrl)) != 0;
}
