// The faces on the glossy and jelly pieces: eyes, lids and mouths drawn on
// the cairo context in the piece's 64 x 64 cell, scaled by s, with the cell's
// top-left at the origin. The pixel set draws its own faces block by block.
#pragma once

#include <cairo.h>

// Faces, in sheet rows: 0 neutral, 1 blink, 2-3 startled, then happy, sad,
// wink, laughing, sleepy, worried and dizzy. pixel squares the eyes and
// line ends.
void drawFace(cairo_t* cr, int face, double s, bool pixel);
