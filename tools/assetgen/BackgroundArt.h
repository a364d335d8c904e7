// The full-screen backdrops: the 36 selectable backgrounds, the blank one,
// the menu backdrop and the eighteen journey scenes. Painted pixel by pixel
// from seeded noise and simple patterns; kept mid-toned so pieces stay the
// brightest thing on the board.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/NameRandom.h"

#include <string>

// False when the style name is unknown.
bool paintBackground(Canvas& canvas, const std::string& style, NameRandom& random);
void paintJourneyScene(Canvas& canvas, int level, NameRandom& random);

// The flat colour of blank_64, also written to the probe header.
constexpr int kBlankColour[3] = {40, 52, 86};
