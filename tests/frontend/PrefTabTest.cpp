// The preference dialog's tab captions with the real font: the five stand on
// one baseline, whether or not the caption has a descender ("Bloops",
// "Background"), and a caption without one keeps its place in the middle of
// its tab.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "frontend/BWPreferenceTab.h"
#include "graphics/GLFont.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/StubApplication.h"

namespace {

// The two tab pictures, as the renderer's own images.
class TabTheme : public Theme {
public:
    Image* getImage(int slot) const override {
        return slot == kImageShortTabFront || slot == kImageShortTabBack ? m_tab : nullptr;
    }
    Image* m_tab = nullptr;
};

class PrefTabTest : public GraphicsTest {
protected:
    // The logical y of the caption's baseline, drawn on a tab of the
    // picture's size at the origin.
    float baselineOf(GLFont* font, const char* caption, bool selected) {
        const RefPtr<BWPreferenceTab> tab =
            RefPtr<BWPreferenceTab>::adopt(new BWPreferenceTab(caption));
        tab->setFont(font);
        if (selected) {
            tab->select();
        }
        m_graphics->clear();
        tab->draw(&m_app, m_graphics.get());
        const std::vector<DrawCommand> commands = m_graphics->getQueuedCommands();
        EXPECT_EQ(commands.size(), 2u) << "the tab's picture, then its caption";
        if (commands.size() != 2) {
            return -1.0f;
        }
        const DrawCommand& text = commands[1];
        // The picture's top is the caption's tallest letter, its texels the window's pixels.
        const float unitsPerTexel =
            (text.quad[3] - text.quad[1]) / static_cast<float>(font->textHeightPixels(caption));
        return text.matrix[13] + text.quad[1] +
               static_cast<float>(font->getAscent(caption)) * unitsPerTexel;
    }

    void SetUp() override {
        GraphicsTest::SetUp();
        m_image = makeImage(kTabWidth, kTabHeight);
        m_theme.m_tab = m_image;
        m_app.m_theme = &m_theme;
    }
    void TearDown() override {
        m_image->release();
        GraphicsTest::TearDown();
    }

    static constexpr int kTabWidth = 110;
    static constexpr int kTabHeight = 31;
    StubApplication m_app;
    TabTheme m_theme;
    GLImage* m_image = nullptr;
};

TEST_F(PrefTabTest, EveryCaptionStandsOnOneBaseline) {
    for (const int width : {800, 1280}) {
        m_graphics->setVideoMode(width, width * 3 / 4);
        GLFont* font = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 12));
        // One window pixel of rounding at the larger scale.
        const float tolerance = width == 800 ? 0.0f : 800.0f / static_cast<float>(width) + 0.01f;
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + (selected ? " selected" : " behind"));
            const float general = baselineOf(font, "General", selected);
            for (const char* caption : {"Bloops", "Sound", "Background", "Puzzle"}) {
                EXPECT_NEAR(baselineOf(font, caption, selected), general, tolerance) << caption;
            }
            if (width == 800) {
                // "General" has no descender: its letters sit in the middle of the tab.
                const int height = font->getHeight("General");
                EXPECT_EQ(general, static_cast<float>(kTabHeight / 2 - height / 2 +
                                                      font->getAscent("General")));
            }
        }
        font->release();
    }
}

} // namespace
