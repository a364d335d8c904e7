// The interface palette and the brushes the image painters share: the
// brushed silver face, framed panels, the spider's web, and the reading of a
// recipe's words. Pixels and canvas coordinates throughout, as in Canvas.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

// The interface palette, as 0..255 components.
constexpr int kSilverFace[3] = {226, 230, 238};
constexpr int kBlueAccent[3] = {46, 104, 200};
constexpr int kDialogCentre[3] = {236, 239, 245};

inline Rgb silverFace() {
    return rgb255(kSilverFace[0], kSilverFace[1], kSilverFace[2]);
}
inline Rgb blueAccent() {
    return rgb255(kBlueAccent[0], kBlueAccent[1], kBlueAccent[2]);
}
const Rgb kSilverDark = {0.55, 0.59, 0.66};
const Rgb kSilverLight = {0.97, 0.98, 1.0};
const Rgb kNavy = {0.09, 0.18, 0.38};
const Rgb kInk = {0.04, 0.04, 0.06};

// The recipe's words from first on, joined by single spaces.
std::string joinFrom(const std::vector<std::string>& words, size_t first);
// Word i as a number; fallback when the recipe is shorter.
int argInt(const std::vector<std::string>& art, size_t i, int fallback = 0);

// A brushed silver face filling the path already set, lit from above;
// state 0 plain, 1 highlighted, 2 pressed.
void silverFill(Canvas& c, double y0, double y1, int state);
// A rounded panel inset from the canvas edge, filled and ringed in blue.
void panel(Canvas& c, double inset, double radius, const Rgb& fill, double alpha);
// The same shape in silver with a dark rim.
void silverPanel(Canvas& c, double inset, double radius);
// A white web centred on (cx, cy): spokes and sagging rings.
void web(Canvas& c, double cx, double cy, double radius, int spokes, int rings, double alpha);
