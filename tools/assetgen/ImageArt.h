// Paints one image member from its manifest recipe. Icons, particles, the
// loading screen and the journey map are painted here; the interface pieces
// and captions (UiArt), the game's furniture (GameArt), the help pictures
// (HelpArt), the piece sheets (PieceArt) and the backdrops (BackgroundArt)
// go to their own painters.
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
