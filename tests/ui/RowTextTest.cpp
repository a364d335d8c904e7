// The text of list rows with the real font: every name stands on one
// baseline, whether or not it has a capital or an ascender ("oasis" beside
// "hill"), at one and at one and a half window pixels a unit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GLFont.h"
#include "tests/graphics/GraphicsFixture.h"
#include "ui/StringListBoxItem.h"

namespace {

class RowTextTest : public GraphicsTest {
protected:
    // The logical y of the lowest inked line of the row's text, drawn from
    // the row's origin: the baseline of a name without descenders.
    float baselineOf(GLFont* font, const char* name) {
        const RefPtr<StringListBoxItem> row = RefPtr<StringListBoxItem>::adopt(
            new StringListBoxItem(nullptr, name, font, kWhite, 324, 24));
        m_graphics->clear();
        row->drawItem(nullptr, m_graphics.get());
        const std::vector<DrawCommand> commands = m_graphics->getQueuedCommands();
        EXPECT_EQ(commands.size(), 1u);
        const RecordingRenderDriver::Texture* texture =
            m_driver.texture(font->getTextTexture(name));
        if (commands.empty() || texture == nullptr) {
            return -1.0f;
        }
        int lowest = -1;
        for (int y = 0; y < texture->height; ++y) {
            for (int x = 0; x < texture->width; ++x) {
                if (texture->pixels[(static_cast<size_t>(y) * texture->width + x) * 4 + 3] > 0) {
                    lowest = y;
                }
            }
        }
        const float unitsPerTexel = (commands[0].quad[3] - commands[0].quad[1]) /
                                    static_cast<float>(font->textHeightPixels(name));
        return commands[0].quad[1] + static_cast<float>(lowest + 1) * unitsPerTexel;
    }
};

TEST_F(RowTextTest, EveryNameStandsOnOneBaseline) {
    for (const int width : {800, 1200}) {
        SCOPED_TRACE(width);
        m_graphics->setVideoMode(width, width * 3 / 4);
        GLFont* font = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 20));
        const float hill = baselineOf(font, "hill");
        // One window pixel of rounding at the larger scale.
        const float tolerance = width == 800 ? 0.0f : 1.0f / 1.5f + 0.01f;
        for (const char* name : {"oasis", "monsoon", "ember", "Marsh", "acorn-cave"}) {
            EXPECT_NEAR(baselineOf(font, name), hill, tolerance) << name;
        }
        font->release();
    }
}

} // namespace
