#pragma once
// The game screen's own asset group as the rules see it: a mode that draws
// pictures of its own (the journey map) adds them here once, before the
// screen is entered, and keeps the ids to name them later. The game screen
// implements it over its group; the model loads nothing itself. Not owned.

#include "core/String.h"

#include <cstdint>

class GameAssets {
public:
    virtual ~GameAssets() = default;
    // Adds a picture of the resources; its asset id.
    virtual int32_t addResource(const String& path) = 0;
};
