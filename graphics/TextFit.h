#pragma once
// Cutting one line of text to the room that shows it. A cut line ends in
// kEllipsis: three full stops, because the game's text is 8-bit and only its
// codes 0 to 127 reach the font's glyphs; the font's own ellipsis character
// lies outside every String.

#include "core/String.h"

class Font;

constexpr const char* kEllipsis = "...";

// The line as it fits in maxWidth logical units of font: itself when it
// fits, else its longest beginning that fits with kEllipsis after it, and the
// empty String when not even kEllipsis fits. Costs a few measurements of
// texts no longer than the line.
String fitText(Font* font, const String& line, int maxWidth);
