// Paints one image member from its manifest recipe: the interface pieces
// (silver faces, blue accents, black labels), menu captions in the game
// font, the game's furniture, particles, help pictures and the journey
// map, and hands sheets and backdrops to their own painters.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"

#include <string>

// False with a message when the recipe is unknown.
bool paintImage(const ManifestEntry& entry, Canvas& canvas, std::string& error);

// The application's picture (theme image 61, "icon app") filling the canvas, whatever its size:
// also the desktop's icons of the installed game.
void paintAppIcon(Canvas& canvas);

// Flat areas other tests can probe: name, member, pixel and colour.
struct ArtProbe {
    const char* m_name;
    const char* m_member;
    int m_x, m_y;
    int m_rgb[3];
};
extern const ArtProbe kArtProbes[];
extern const int kArtProbeCount;

// The interface palette, as 0..255 components.
constexpr int kSilverFace[3] = {226, 230, 238};
constexpr int kBlueAccent[3] = {46, 104, 200};
constexpr int kDialogCentre[3] = {236, 239, 245};
