// The interface pictures of the "ui" recipes: silver buttons and their
// tiling middles, dialog frame pieces, check boxes, tabs, score boxes, scroll
// bars, spin boxes, meters and the board's frame; and the menu captions in
// the game font. Each fills the whole canvas it is given, in pixels.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

// art[1] names the piece, later words its state; false when the name is unknown.
bool paintUi(Canvas& c, const std::vector<std::string>& art);

// Menu lettering centred on the canvas: style 0 plain, 1 highlighted (gold
// on a blue pill), 2 and 3 headers on a silver bar, 4 a title.
void caption(Canvas& c, int style, const std::string& text);
