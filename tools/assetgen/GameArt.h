// The furniture of play from the "game" recipes: the cannon's barrel and
// the loading robot as strips of frames, the next-piece globe and its glass,
// the bar and press that close in from the top, the pause and bonus panels,
// and the spider's web, strand and markers. Each fills the whole canvas it
// is given, in pixels.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

// art[1] names the picture, later words its frame count; false when the
// name is unknown.
bool paintGame(Canvas& c, const std::vector<std::string>& art);
