// Text drawn for real at the letterbox scales 1.0, 1.3, 1.5 and 1.8: each line of the main
// menu's description box, its titles and its version, alone over a flat colour. Each line is
// drawn twice: where the menu puts it (its corner on whatever fraction of a window pixel the
// scale makes of it) and, as the reference, with its corner on a whole window pixel, where every
// pixel centre falls on a texel centre and nothing can be sampled from beside the glyphs. The
// two must be the same picture, give or take a whole pixel of placement. A texel taken from
// outside the glyphs' box (the texture wrapping round to its top row, padding holding ink) shows
// as a stroke below the lowest descender or right of the text; both are counted apart.
//
// Frames of the lines that showed strokes ("Easy", "Create your own", "Not too difficult,") at
// 1.5 are kept in <build>/test-output/render/text_edges_*.png for a look by eye.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/RefPtr.h"
#include "graphics/Font.h"
#include "graphics/GLFont.h"
#include "graphics/GLGraphics.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tools/png/PngWriter.h"

namespace {

const Color kBackground(0.2f, 0.4f, 0.3f, 1.0f);
const Color kInk(1.0f, 1.0f, 0.0f, 1.0f);

// The description box's lines (names and descriptions split at their line breaks), the titles
// and the version, as the main menu shows them.
const char* const kMenuLines[] = {"Single Player",
                                  "A game for one.",
                                  "Multiplayer",
                                  "Play with a friend!",
                                  "Single Game",
                                  "Clear the board",
                                  "and try to get",
                                  "the high score!",
                                  "Armageddon",
                                  "Race against time",
                                  "for a high score!",
                                  "Puzzle",
                                  "Can you clear",
                                  "all of the puzzles?",
                                  "Journey",
                                  "Save the Bloops",
                                  "in this epic adventure!",
                                  "Spider",
                                  "You control the cannon,",
                                  "your friend controls the",
                                  "spider. Work together",
                                  "to save the Bloops!",
                                  "Tournament",
                                  "Take turns competing",
                                  "Child",
                                  "An easy mode that",
                                  "teaches you to aim.",
                                  "Easy",
                                  "Good for new",
                                  "players.",
                                  "Medium",
                                  "Not too difficult,",
                                  "good for casual play.",
                                  "Hard",
                                  "For puzzle game",
                                  "veterans.",
                                  "Evil",
                                  "Bloop Masters Only.",
                                  "Custom",
                                  "Create your own",
                                  "difficulty!",
                                  "Game Description",
                                  "High Scores",
                                  "v1.4"};

// The description box's centre line and the rows its lines take, in logical units.
const float kBoxCentreX = 97.5f;
const float kBoxTop = 235.0f;
const float kLineRows[] = {0, 15, 109, 124, 218, 232};

bool isKept(const std::string& line) {
    return line == "Easy" || line == "Create your own" || line == "Not too difficult,";
}

// Window sizes whose letterbox scale (window pixels per logical unit) is the one named.
struct Scale {
    float factor;
    int width;
    int height;
    const char* name;
};

const Scale kScales[] = {
    {1.0f, 800, 600, "1_0"},
    {1.3f, 1040, 780, "1_3"},
    {1.5f, 1200, 900, "1_5"},
    {1.8f, 1440, 1080, "1_8"},
};

struct Capture {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // Pixels outside the frame read as background.
    bool isBackground(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return true;
        }
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const auto close = [](uint8_t got, float want) {
            return std::abs(static_cast<int>(got) - static_cast<int>(want * 255.0f + 0.5f)) <= 2;
        };
        return close(p[0], kBackground.r) && close(p[1], kBackground.g) &&
               close(p[2], kBackground.b);
    }
    bool same(int x, int y, const Capture& other, int ox, int oy) const {
        if (isBackground(x, y) || other.isBackground(ox, oy)) {
            return isBackground(x, y) == other.isBackground(ox, oy);
        }
        const uint8_t* a = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const uint8_t* b = &other.rgba[(static_cast<size_t>(oy) * other.width + ox) * 4];
        for (int c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > 2) {
                return false;
            }
        }
        return true;
    }
    void save(const std::string& name) const {
        const char* output = std::getenv("BLOOP_TEST_OUTPUT");
        const std::string dir = std::string(output != nullptr ? output : ".") + "/render";
        mkdir(dir.c_str(), 0755);
        writePng((dir + "/" + name + ".png").c_str(), rgba.data(), width, height, width * 4);
    }
};

// A rectangle of window pixels: [x0, x1) x [y0, y1).
struct Area {
    int x0, y0, x1, y1;
};

// Where a picture differs from the reference moved by (dx, dy), and how many of those pixels lie
// below the reference's lowest ink or right of its last ink.
struct Difference {
    int pixels = 0;
    int belowOrRight = 0;
    std::string where;
};

Difference compare(const Capture& drawn, const Capture& reference, const Area& area, int dx,
                   int dy) {
    int lowest = area.y0;
    int rightmost = area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            if (!reference.isBackground(x, y)) {
                lowest = std::max(lowest, y + dy);
                rightmost = std::max(rightmost, x + dx);
            }
        }
    }
    Difference difference;
    std::ostringstream where;
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            if (drawn.same(x, y, reference, x - dx, y - dy)) {
                continue;
            }
            ++difference.pixels;
            if (y > lowest || x > rightmost) {
                ++difference.belowOrRight;
                if (difference.belowOrRight <= 6) {
                    where << " (" << x << "," << y << ")";
                }
            }
        }
    }
    difference.where = where.str();
    return difference;
}

class TextEdgeDisplayTest : public WindowGraphicsTest {
protected:
    // One line alone over the background, its box's top-left corner at corner (logical units).
    Capture draw(const String& text, Font* font, const Vector3& corner) {
        m_graphics->captureNextFrame();
        m_graphics->clear();
        m_graphics->fillRect(kBackground, Vector3(0, 0, 0), Vector3(800, 600, 0));
        m_graphics->pushMatrix();
        m_graphics->translate(corner);
        m_graphics->drawText(text, font, kInk, Vector3(0, 0, 0));
        m_graphics->popMatrix();
        m_graphics->present();
        Capture capture;
        EXPECT_TRUE(m_graphics->takeCapturedFrame(capture.rgba, capture.width, capture.height));
        return capture;
    }
};

TEST_P(TextEdgeDisplayTest, EveryMenuLineDrawsAsOnWholePixelsAtEveryScale) {
    for (const Scale& scale : kScales) {
        SCOPED_TRACE(scale.name);
        m_graphics->setVideoMode(scale.width, scale.height);
        ASSERT_NEAR(1.0f / m_graphics->getScale(), scale.factor, 0.001f);
        const float pixelsPerUnit = 1.0f / m_graphics->getScale();
        const Vector3 offset = m_graphics->getViewportOffset();
        for (const int size : {11, 14}) {
            const RefPtr<Font> font =
                RefPtr<Font>::adopt(m_graphics->getFont(String("VeraBd.ttf"), size));
            GLFont* glFont = static_cast<GLFont*>(font.get());
            int lineIndex = 0;
            for (const char* line : kMenuLines) {
                const String text(line);
                // Centred on the box's middle line as the menu centres it.
                const Vector3 corner(kBoxCentreX - static_cast<float>(font->getWidth(text) / 2),
                                     kBoxTop + kLineRows[lineIndex++ % 6], 0);
                const float x = offset.x + corner.x * pixelsPerUnit;
                const float y = offset.y + corner.y * pixelsPerUnit;
                const Vector3 whole(std::round(x - offset.x) / pixelsPerUnit,
                                    std::round(y - offset.y) / pixelsPerUnit, 0);

                const Capture drawn = draw(text, font.get(), corner);
                const Capture reference = draw(text, font.get(), whole);
                const Area area{static_cast<int>(x) - 4, static_cast<int>(y) - 4,
                                static_cast<int>(x) + glFont->textWidthPixels(text) + 6,
                                static_cast<int>(y) + glFont->textHeightPixels(text) + 6};

                Difference best;
                best.pixels = -1;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Difference d = compare(drawn, reference, area, dx, dy);
                        if (best.pixels < 0 || d.pixels < best.pixels) {
                            best = d;
                        }
                    }
                }
                EXPECT_EQ(best.pixels, 0)
                    << "'" << line << "' at size " << size << ": " << best.belowOrRight
                    << " of the differing pixels below or right of the text" << best.where;
                if (best.pixels != 0 || (scale.factor == 1.5f && size == 11 && isKept(line))) {
                    drawn.save(std::string("text_edges_") + driverWord() + "_" + scale.name + "_" +
                               std::to_string(size) + "_" + std::to_string(lineIndex));
                }
            }
        }
    }
}

BLOOP_ON_BOTH_DRIVERS(TextEdgeDisplayTest);

} // namespace
