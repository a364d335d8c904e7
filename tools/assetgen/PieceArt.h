// The piece sheets: three colour sets (glossy, flat jelly, retro pixel) in
// cells of 64 x 64 pixels, eight columns (kinds 1 to 7 and the skull) and
// one row per face; the magic pieces; the spider; the editor palette.
// Every colour cell keeps a flat patch of its body colour around (16, 48)
// so screenshot tests can tell the kinds apart.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <string>

enum class PieceStyle { Glossy, Flat, Pixel };

constexpr int kPieceCell = 64;
constexpr int kPieceKinds = 8;  // seven colours and the skull
constexpr int kPieceFaces = 11; // rows of a colour sheet
constexpr int kProbeX = 16, kProbeY = 48, kProbeSize = 14;

// Body colour of kind 1..8 in a style, as 0..255 components.
void pieceBodyColour(PieceStyle style, int kind, int rgb[3]);

void paintPieceSheet(Canvas& canvas, PieceStyle style);
void paintPaletteSheet(Canvas& canvas);
void paintMagicSheet(Canvas& canvas);
void paintSpider(Canvas& canvas);

// One magic piece (0 Stone, 1 Wildcard, 2 Rowbuilder) in a size x size box.
void paintMagicPiece(Canvas& canvas, int which, double x, double y, double size);

// One piece of a style drawn with its cell's top-left at (x, y), scaled by
// scale; used by the help pictures and the menus.
void paintPiece(Canvas& canvas, PieceStyle style, int kind, int face, double x, double y,
                double scale);
