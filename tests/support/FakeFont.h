#pragma once
// A font of fixed metrics that draws nothing: every character is 10 units
// wide, a line 14 high with an ascent of 11, so a test can work out where
// text lands.

#include "graphics/Font.h"

class FakeFont : public Font {
public:
    static constexpr int kCharWidth = 10;
    static constexpr int kHeight = 14;
    static constexpr int kAscent = 11;

    int getWidth(String text) override { return kCharWidth * static_cast<int>(text.length()); }
    int getHeight(String) override { return kHeight; }
    int getAscent(String) override { return kAscent; }
};
