#pragma once
// Whether a picture file of the player's can be used before it is handed to the loader: it is
// opened and decoded once, without a renderer, and thrown away. Main thread or any other; no
// OpenGL.

#include "core/String.h"

// True when the player's file at path opens and decodes as an image the game takes; false when
// it is gone, damaged, refused, or too large for the memory left.
bool canDecodeImage(const String& path);
