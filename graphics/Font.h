#pragma once

#include "core/RefCounter.h"
#include "core/String.h"

// A font file at one point size that measures text. Text is 8-bit, one byte per character.
// Widths and heights are in logical units; the ascent is in window pixels. Fonts are shared
// and reference-counted (Graphics::getFont).
class Font : public virtual RefCounter {
public:
    virtual int getWidth(String text) = 0;
    virtual int getHeight(String text) = 0;
    // Window pixels, not scaled.
    virtual int getAscent(String text) = 0;
    ~Font() override = default;
};
