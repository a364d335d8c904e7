// Cutting a line to its room: the longest beginning that fits with "..."
// after it, with fixed-width letters where the answers can be counted, and
// with the game's own font, whose letters differ in width.

#include "graphics/TextFit.h"
#include "graphics/GLFont.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/FakeFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFitTest, ALineTooWideEndsInDotsWithinItsRoom) {
    FakeFont font; // ten units a character
    const struct {
        const char* line;
        int room;
        const char* fitted;
    } cases[] = {
        {"Ann", 30, "Ann"},
        {"Annabel", 70, "Annabel"},
        {"Annabel", 69, "Ann..."},
        {"Annabel", 59, "An..."},
        {"Annabel", 30, "..."},
        {"Annabel", 29, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(fitText(&font, String(c.line), c.room).c_str(), c.fitted)
            << c.line << " in " << c.room;
    }
}

class TextFitFontTest : public GraphicsTest {};

TEST_F(TextFitFontTest, EveryRoomGetsTheLongestBeginningThatFits) {
    GLFont* font = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 14));
    const String line("Hortense of the Bristly Pyramids");
    const int whole = font->getWidth(line);
    for (int room = font->getWidth(String(kEllipsis)); room <= whole; ++room) {
        const String fitted = fitText(font, line, room);
        ASSERT_LE(font->getWidth(fitted), room) << room;
        if (fitted == line) {
            EXPECT_EQ(room, whole);
            continue;
        }
        const uint32_t kept = fitted.length() - 3;
        ASSERT_EQ(String(fitted.c_str(), kept), line.substring(0, kept)) << room;
        EXPECT_GT(font->getWidth(line.substring(0, kept + 1) + kEllipsis), room) << room;
    }
    font->release();
}

} // namespace
