#pragma once

// Placing one line of text by its letters rather than by its picture. A
// text's picture (Graphics::drawText) starts at its own tallest letter and
// ends at its lowest, so two texts drawn from one point, or centred by their
// own heights, stand on different baselines when only one has a capital, an
// ascender or a descender. These measure against the letters every line of a
// font shares, capitals and ascenders ("Hd"), in logical units.

#include "core/String.h"

class Font;

namespace TextLine {

// The height from the top of the capitals and ascenders to the baseline.
int tallHeight(Font* font);
// From the top of the capitals and ascenders to the foot of the descenders:
// the room one line of any text takes.
int lineHeight(Font* font);
// How far below a point text must be drawn for its letters to stand where
// those of "Hd" drawn from that point would: 0 for a text with a letter as
// tall as "d".
int dropOf(Font* font, const String& text);

} // namespace TextLine
