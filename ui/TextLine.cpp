/*
 * Gets every measure from the font's height of sample letters.
 */
#include "ui/TextLine.h"

#include "graphics/Font.h"

namespace {

const String kTallLetters("Hd");
const String kWholeLine("Hdg");

} // namespace

int TextLine::tallHeight(Font* font) {
    return font->getHeight(kTallLetters);
}

int TextLine::lineHeight(Font* font) {
    return font->getHeight(kWholeLine);
}

int TextLine::dropOf(Font* font, const String& text) {
    // A descender in text counts in both heights and cancels out: 15 - 11 leaves a drop of 4.
    return font->getHeight(kTallLetters + text) - font->getHeight(text);
}
