#include "graphics/TextFit.h"

#include "graphics/Font.h"

String fitText(Font* font, const String& line, int maxWidth) {
    if (font->getWidth(line) <= maxWidth) {
        return line;
    }
    const String ellipsis(kEllipsis);
    if (font->getWidth(ellipsis) > maxWidth) {
        return String();
    }
    // Widths only grow as characters are added (no kerning), so the longest
    // beginning that fits is found by halving: low always fits, high never.
    uint32_t low = 0;
    uint32_t high = line.length();
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        if (font->getWidth(line.substring(0, middle) + ellipsis) <= maxWidth) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return line.substring(0, low) + ellipsis;
}
