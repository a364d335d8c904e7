#pragma once

// The application's picture, kImageAppIcon of the default theme, read from the package for
// the window's icon at start-up, before the loader thread or any window could deliver it.
// Main thread; no OpenGL.

#include "graphics/WindowIcon.h"

class AssetManager;

// The picture in icon, or false (icon untouched) when the package has no such member or it
// does not decode.
bool readAppIcon(AssetManager* assets, WindowIcon& icon);
