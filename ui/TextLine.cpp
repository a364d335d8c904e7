#include "ui/TextLine.h"

#include "graphics/Font.h"

namespace {

const String kTallLetters("Hd");

} // namespace

int TextLine::tallHeight(Font* font) {
    return font->getHeight(kTallLetters);
}

int TextLine::dropOf(Font* font, const String& text) {
    return font->getHeight(kTallLetters + text) - font->getHeight(text);
}
