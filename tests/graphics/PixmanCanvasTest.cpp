// The software driver's drawing without a window: quads onto a small pixman image, read back
// pixel by pixel against what OpenGL's rules give (pixel centres, texel centres, the scissor
// and the viewport, modulation and blending), and the textures' layouts.

#include <pixman.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/PixmanCanvas.h"
#include "graphics/PixmanTextures.h"

namespace {

// Matrices are column-major as in OpenGL: elements 12, 13 and 14 hold the translation, which the
// tests below set directly.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kWhite[4] = {1, 1, 1, 1};
// Placeholder coordinates for quads drawn without a texture.
const float kNoTexture[4] = {0, 0, 0, 0};
// Red 0x20, green 0x30, blue 0x40. The three differ, so swapped channels show up, and a test must
// not draw this exact colour or touched() will miss it.
const uint32_t kBackground = 0x00203040;

struct Rgb {
    int r, g, b;
};

// A window of width x height pixels filled with kBackground, the canvas mapping one logical unit
// to a pixel unless a test sets another projection.
class CanvasTest : public ::testing::Test {
protected:
    // Starts a fresh picture and puts back the viewport, projection and modelview. It does not
    // itself set the scissor, the blending or the clear colour, so a test that opens a second
    // window has to set those again if it changed them.
    void open(int width, int height) {
        // A case may open a fresh window; the last one goes first, before its pixels move.
        if (m_window != nullptr) {
            pixman_image_unref(m_window);
        }
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<size_t>(width) * height, kBackground);
        // The image draws straight into the storage of m_pixels, which is how the tests see
        // results without a copy. The vector must therefore not be resized while the image lives.
        // The stride is in bytes, 64 for 16 pixels.
        m_window =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, m_pixels.data(), width * 4);
        m_canvas.setWindow(m_window, width, height);
        m_canvas.setViewport(PixelBox(0, 0, width, height));
        m_canvas.setProjection(width, height);
        m_canvas.setModelview(kIdentity);
    }
    // The 16 x 12 size is relied on by the tables and by expectDiamond, which have it written in.
    void SetUp() override { open(16, 12); }
    void TearDown() override { pixman_image_unref(m_window); }

    // Pixman's rows: y from the top.
    Rgb at(int x, int y) const {
        const uint32_t p = m_pixels[static_cast<size_t>(y) * m_width + x];
        return Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                   static_cast<int>(p & 0xff)};
    }
    bool touched(int x, int y) const {
        // The top byte of x8r8g8b8 carries no colour, so it is masked off before comparing.
        return (m_pixels[static_cast<size_t>(y) * m_width + x] & 0xffffff) != kBackground;
    }
    // The touched pixels as rows of '#' and '.', for tables that draw the expected picture.
    std::string picture() const {
        std::string rows;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                rows += touched(x, y) ? '#' : '.';
            }
            rows += '\n';
        }
        return rows;
    }
    // Draws a flat quad in logical units with y running down from the top; the null texture leaves
    // the colour alone to decide the pixels.
    void fill(float x1, float y1, float x2, float y2, const float colour[4] = kWhite) {
        const float corners[4] = {x1, y1, x2, y2};
        m_canvas.drawQuad(colour, kNoTexture, corners, nullptr);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    // Owned by the fixture: open() drops the old image before making another, and TearDown drops
    // the last.
    pixman_image_t* m_window = nullptr;
    PixmanCanvas m_canvas;
};

::testing::AssertionResult near(const Rgb& got, const Rgb& want, int tolerance = 1) {
    // Each channel is compared by itself. The default of 1 allows for rounding to eight bits;
    // tests whose colours must come out exact pass 0.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

// A texture from 0xAARRGGBB words, top row first, as GLImage uploads them (straight alpha).
void upload(SoftTexture& texture, int width, int height, const std::vector<uint32_t>& words,
            RenderDriver::Filter filter = RenderDriver::Filter::Nearest) {
    // A failed ASSERT_TRUE returns from this helper alone: the test is marked as failed, but its
    // body carries on with the texture as it stands.
    ASSERT_TRUE(PixmanTextures::upload(texture, width, height, RenderDriver::PixelFormat::BGRA,
                                       words.data(), filter, false));
}

// The quad is x1, y1, x2, y2 in pixels, and a case may give the corners in reverse order.
struct CoverCase {
    const char* name;
    float quad[4];
    // The pixels whose centres lie inside, as the window's rows (16 x 4 shown).
    const char* rows;
};

class StraightQuadCover : public CanvasTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(StraightQuadCover, APixelIsDrawnWhenItsCentreLiesInside) {
    const CoverCase& c = GetParam();
    fill(c.quad[0], c.quad[1], c.quad[2], c.quad[3]);
    // A row of the picture is 16 characters and a newline, so 17 * 4 cuts out the top four rows;
    // whatever lies below is not compared.
    EXPECT_EQ(picture().substr(0, 17 * 4), c.rows) << c.name;
}

// Centres lie at halves. An x range of 1.4 to 3.4 holds 1.5 and 2.5, so columns 1 and 2 are drawn,
// while 5.1 to 5.4 holds none and draws nothing. When the edges fall on centres, 0.5 to 2.5 takes
// columns 0 and 1, left in and right out. Vertically 1.5 to 3.5 takes rows 2 and 3, because the
// bottom edge is the one that counts as inside.
INSTANTIATE_TEST_SUITE_P(Edges, StraightQuadCover,
                         ::testing::Values(CoverCase{"whole pixels",
                                                     {1, 1, 4, 3},
                                                     "................\n"
                                                     ".###............\n"
                                                     ".###............\n"
                                                     "................\n"},
                                           CoverCase{"edges short of the centres",
                                                     {1.4f, 0.6f, 3.4f, 2.4f},
                                                     "................\n"
                                                     ".##.............\n"
                                                     "................\n"
                                                     "................\n"},
                                           CoverCase{"edges past the centres",
                                                     {0.6f, 0.4f, 3.6f, 1.6f},
                                                     ".###............\n"
                                                     ".###............\n"
                                                     "................\n"
                                                     "................\n"},
                                           CoverCase{"edges on the centres, left and bottom "
                                                     "in as in GL's window",
                                                     {0.5f, 1.5f, 2.5f, 3.5f},
                                                     "................\n"
                                                     "................\n"
                                                     "##..............\n"
                                                     "##..............\n"},
                                           CoverCase{"corners given right to left",
                                                     {4, 3, 1, 1},
                                                     "................\n"
                                                     ".###............\n"
                                                     ".###............\n"
                                                     "................\n"},
                                           CoverCase{"thinner than a pixel, off the centres",
                                                     {5.1f, 0, 5.4f, 4},
                                                     "................\n"
                                                     "................\n"
                                                     "................\n"
                                                     "................\n"}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "whole pixels" becomes "whole_pixels". The names must still
                             // differ from one another after the change.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(CanvasTest, QuadsStayInTheViewportAndTheScissorButAClearKnowsOnlyTheScissor) {
    // GL's box: 8 x 6 pixels from (4, 2) up from the bottom, the 16 x 12 logical space halved
    // onto it; in rows from the top that is columns 4..11 and rows 4..9.
    m_canvas.setViewport(PixelBox(4, 2, 8, 6));
    // Halved by the viewport, this quad would span -1 to 19 in both directions, more than the
    // whole window, so the edges seen below come from the viewport and not from the quad.
    fill(-10, -10, 30, 30);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Counted from the top, the box starts at row 12 - 2 - 6 = 4.
            const bool inViewport = x >= 4 && x < 12 && y >= 4 && y < 10;
            EXPECT_EQ(touched(x, y), inViewport) << x << ", " << y;
        }
    }
    // Columns 0 to 5 at full height. The box cuts across the viewport, which starts at column 4,
    // so the clear and the fill leave different marks on either side of each edge.
    m_canvas.setScissor(PixelBox(0, 0, 6, 12));
    m_canvas.enableScissor(true);
    m_canvas.setClearColour(1, 0, 0, 1);
    m_canvas.clear();
    const float green[4] = {0, 1, 0, 1};
    fill(0, 0, 16, 12, green);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const bool inViewport = x >= 4 && x < 12 && y >= 4 && y < 10;
            // From column 6 on the scissor holds off both later calls, leaving the earlier white
            // or the background. Left of it the clear reaches everywhere, and the green fill then
            // replaces the red inside the viewport.
            const Rgb want = x >= 6 ? (inViewport ? Rgb{255, 255, 255} : Rgb{0x20, 0x30, 0x40})
                                    : (inViewport ? Rgb{0, 255, 0} : Rgb{255, 0, 0});
            EXPECT_TRUE(near(at(x, y), want, 0)) << x << ", " << y;
        }
    }
}

// The colour is red, green, blue and straight alpha, each from 0 to 1.
struct BlendCase {
    float colour[4];
    bool blend;
};

class FlatBlend : public CanvasTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(FlatBlend, AFlatColourBlendsAsGLBlendsIt) {
    const BlendCase& c = GetParam();
    m_canvas.enableBlend(c.blend);
    fill(0, 0, 16, 12, c.colour);
    const float background[3] = {0x20, 0x30, 0x40};
    Rgb want;
    int* const channels[3] = {&want.r, &want.g, &want.b};
    for (int i = 0; i < 3; ++i) {
        // Without blending the alpha has no say, so the last case, with alpha 0.5, must land as a
        // solid 255, 128, 0. With it, half-opaque white over the red of 0x20 gives 127.5 + 16 =
        // 143.5, rounded to 144.
        const float a = c.blend ? c.colour[3] : 1.0f;
        *channels[i] =
            static_cast<int>(std::lround(c.colour[i] * 255.0f * a + background[i] * (1.0f - a)));
    }
    // The fill has one colour over the whole window, so one pixel well inside is enough.
    EXPECT_TRUE(near(at(7, 5), want));
}

INSTANTIATE_TEST_SUITE_P(Colours, FlatBlend,
                         ::testing::Values(BlendCase{{1, 0, 0, 1}, true},
                                           BlendCase{{1, 1, 1, 0.5f}, true},
                                           BlendCase{{0.2f, 0.6f, 0.9f, 0.25f}, true},
                                           BlendCase{{0, 0, 0, 0.75f}, true},
                                           BlendCase{{1, 0.5f, 0, 0.5f}, false}));

TEST_F(CanvasTest, ANearestTextureLandsTexelForPixelMirroredAndDoubled) {
    // Each texel has its own red, from 0x10 to 0x80, so a texel landing in the wrong place is
    // noticed.
    const std::vector<uint32_t> texels = {0xff100000, 0xff200000, 0xff300000, 0xff400000,
                                          0xff500000, 0xff600000, 0xff700000, 0xff800000};
    SoftTexture texture;
    upload(texture, 4, 2, texels);
    const float plain[4] = {0, 0, 1, 1};
    const float at1[4] = {2, 1, 6, 3};
    m_canvas.drawQuad(kWhite, plain, at1, &texture);
    // Running s from 1 down to 0 flips the picture: texel 0 lands in column 11 and texel 3 in
    // column 8.
    const float mirrored[4] = {1, 0, 0, 1};
    const float at2[4] = {8, 1, 12, 3};
    m_canvas.drawQuad(kWhite, mirrored, at2, &texture);
    // Twice the texture's size each way, so each texel should fill a block of 2 x 2 pixels.
    const float doubled[4] = {4, 6, 12, 10};
    m_canvas.drawQuad(kWhite, plain, doubled, &texture);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int red = static_cast<int>((texels[y * 4 + x] >> 16) & 0xff);
            EXPECT_EQ(at(2 + x, 1 + y).r, red) << x << ", " << y;
            EXPECT_EQ(at(11 - x, 1 + y).r, red) << x << ", " << y;
            for (int d = 0; d < 4; ++d) {
                // d walks the block, d % 2 across and d / 2 down. For x = 3, y = 1, d = 3 that is
                // pixel (11, 9), the quad's last corner.
                EXPECT_EQ(at(4 + 2 * x + d % 2, 6 + 2 * y + d / 2).r, red) << x << ", " << y;
            }
        }
    }
}

TEST_F(CanvasTest, APartOfATextureNeverReadsTheTexelsBesideIt) {
    // Two frames of a sheet, red and green; the red one drawn scaled and off whole pixels with
    // GLImage's coordinates (texel centres at the part's edges) shows no green at all.
    open(40, 30);
    std::vector<uint32_t> sheet(8 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            sheet[y * 8 + x] = x < 4 ? 0xffff0000 : 0xff00ff00;
        }
    }
    SoftTexture texture;
    upload(texture, 8, 4, sheet, RenderDriver::Filter::Linear);
    // 3.5 / 8 is the centre of the last red column. With 4 / 8, the frame's outer edge, linear
    // filtering would mix in green from the column beside it.
    const float part[4] = {0.5f / 8, 0.5f / 4, 3.5f / 8, 3.5f / 4};
    const float corners[4] = {3.3f, 2.7f, 17.9f, 16.2f};
    m_canvas.drawQuad(kWhite, part, corners, &texture);
    int drawn = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (touched(x, y)) {
                ++drawn;
                // No tolerance here: even a trace of green has to fail.
                EXPECT_TRUE(near(at(x, y), Rgb{255, 0, 0}, 0)) << x << ", " << y;
            }
        }
    }
    // Columns 3..17 and rows 3..15 hold the quad's pixel centres.
    EXPECT_EQ(drawn, 15 * 13);
}

TEST_F(CanvasTest, BilinearFilteringWeighsTheTexelsAroundEachPixelCentre) {
    const std::vector<uint32_t> texels = {0xff000000, 0xffffffff};
    SoftTexture texture;
    upload(texture, 2, 1, texels, RenderDriver::Filter::Linear);
    // From the first texel's centre to the second's over 8 pixels: pixel x lies
    // (x + 0.5) / 8 of the way.
    const float centres[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    const float corners[4] = {0, 0, 8, 1};
    m_canvas.drawQuad(kWhite, centres, corners, &texture);
    for (int x = 0; x < 8; ++x) {
        // The wanted greys run from 16 at x = 0 (255 * 0.5 / 8) to 239 at x = 7; the tolerance of
        // 2 leaves room for rounding in the filter's weights.
        const int want = static_cast<int>(std::lround(255.0 * (x + 0.5) / 8));
        EXPECT_TRUE(near(at(x, 0), Rgb{want, want, want}, 2)) << x;
    }
}

TEST_F(CanvasTest, TheColourModulatesTheTexelsAsGLModulates) {
    SoftTexture coloured;
    // 0xffc86432 is an opaque 200, 100, 50.
    upload(coloured, 1, 1, {0xffc86432});
    SoftTexture ink;
    upload(ink, 1, 1, {0x80ffffff});
    // One texture must keep its colours and the other its alpha alone, so that the draws below go
    // through both kinds of storage.
    ASSERT_FALSE(coloured.alphaOnly);
    ASSERT_TRUE(ink.alphaOnly);
    const float whole[4] = {0, 0, 1, 1};
    const float tint[4] = {0.5f, 1, 0.25f, 1};
    const float left[4] = {0, 0, 4, 4};
    // 200 * 0.5, 100 * 1 and 50 * 0.25 give 100, 100 and 12.5, which is expected as 13.
    m_canvas.drawQuad(tint, whole, left, &coloured);
    const float halfTint[4] = {0.5f, 1, 0.25f, 0.5f};
    const float middle[4] = {4, 0, 8, 4};
    // The tint's alpha of 0.5 mixes that result half and half with the background, giving about
    // 66, 74, 38. The test does not turn blending on itself, so it depends on the canvas starting
    // with it on.
    m_canvas.drawQuad(halfTint, whole, middle, &coloured);
    const float red[4] = {1, 0, 0, 1};
    const float right[4] = {8, 0, 12, 4};
    // White ink takes on the draw colour, and its own alpha decides the mix: red is (255 * 128 +
    // 32 * 127) / 255 = 143, with green 23 and blue 31 left from the background.
    m_canvas.drawQuad(red, whole, right, &ink);
    EXPECT_TRUE(near(at(1, 1), Rgb{100, 100, 13}));
    EXPECT_TRUE(near(at(5, 1), Rgb{(100 + 0x20) / 2, (100 + 0x30) / 2, (13 + 0x40) / 2}));
    // The ink's alpha is 128 of 255.
    EXPECT_TRUE(
        near(at(9, 1), Rgb{(255 * 128 + 0x20 * 127) / 255, 0x30 * 127 / 255, 0x40 * 127 / 255}));
}

// A square turned an eighth about (8, 6): the pixels whose centres lie inside the diamond, those
// within a hair of its edges left out (GL and pixman may round a centre on the edge either way).
void expectDiamond(const CanvasTest& test, const std::function<bool(int, int)>& touched) {
    // Half the diagonal of a square of side 6, about 4.24. Turned by 45 degrees, the square holds
    // just the points whose distances in x and y from the centre add up to less than this.
    const double reach = 3.0 * std::sqrt(2.0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The two halves add up to a whole number: pixel (8, 6) has d = 1, and the edge falls
            // between d = 4, inside, and d = 5, outside.
            const double d = std::fabs(x + 0.5 - 8) + std::fabs(y + 0.5 - 6);
            if (std::fabs(d - reach) > 0.05) {
                EXPECT_EQ(touched(x, y), d < reach) << x << ", " << y;
            }
        }
    }
    (void)test;
}

TEST_F(CanvasTest, ATurnedQuadCoversThePixelCentresInsideIt) {
    const float c = std::cos(0.785398f);
    const float s = std::sin(0.785398f);
    // Turns about the origin, then moves to (8, 6). The corner (3, 3) goes to x = 8 and y = 6 +
    // 4.24, the diamond's lowest point.
    const float turned[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 8, 6, 0, 1};
    m_canvas.setModelview(turned);
    fill(-3, -3, 3, 3);
    expectDiamond(*this, [this](int x, int y) { return touched(x, y); });

    // Pixels left from the flat quad would count as touched, so the textured one needs a fresh
    // window. open() puts back the identity, hence the modelview is set again.
    open(16, 12);
    m_canvas.setModelview(turned);
    SoftTexture texture;
    // All texels are the same opaque blue, so filtering cannot change the colour and the shape
    // alone is tested.
    upload(texture, 2, 2, {0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff},
           RenderDriver::Filter::Linear);
    const float centres[4] = {0.25f, 0.25f, 0.75f, 0.75f};
    const float corners[4] = {-3, -3, 3, 3};
    m_canvas.drawQuad(kWhite, centres, corners, &texture);
    expectDiamond(*this, [this](int x, int y) { return touched(x, y); });
    EXPECT_TRUE(near(at(8, 6), Rgb{0, 0, 255}, 0));

    // A picture whose rim is clear is drawn over bands of its box, unclipped: still nothing
    // lands outside the quad.
    open(16, 12);
    m_canvas.setModelview(turned);
    // Zero is fully transparent; the loops fill the inner 4 x 4 with opaque blue and leave a clear
    // rim one texel wide.
    std::vector<uint32_t> rimmed(36, 0);
    for (int y = 1; y < 5; ++y) {
        for (int x = 1; x < 5; ++x) {
            rimmed[static_cast<size_t>(y) * 6 + x] = 0xff0000ff;
        }
    }
    SoftTexture framed;
    upload(framed, 6, 6, rimmed, RenderDriver::Filter::Linear);
    // The centres of the outermost texels, so the rim is part of what is drawn.
    const float rimCentres[4] = {0.5f / 6, 0.5f / 6, 5.5f / 6, 5.5f / 6};
    m_canvas.drawQuad(kWhite, rimCentres, corners, &framed);
    // Inside, the clear rim itself may leave a pixel as it was; outside, every pixel is.
    expectDiamond(*this, [this](int x, int y) {
        const double d = std::fabs(x + 0.5 - 8) + std::fabs(y + 0.5 - 6);
        // Answering true for the inside makes expectDiamond accept whatever is there, so it can
        // fail only on a pixel touched outside.
        return d < 3.0 * std::sqrt(2.0) || touched(x, y);
    });
    // The check above would pass if nothing were drawn, so the middle must be blue.
    EXPECT_TRUE(near(at(8, 6), Rgb{0, 0, 255}, 0));
}

TEST_F(CanvasTest, AQuadPastTheNearOrFarPlaneIsNotDrawn) {
    float matrix[16];
    std::copy(kIdentity, kIdentity + 16, matrix);
    for (const float z : {1.5f, -1.01f}) {
        // Moves the whole flat quad in depth. -1.01 is just past the limit and must vanish, while
        // -1 exactly, tried afterwards, must still be drawn.
        matrix[14] = z;
        m_canvas.setModelview(matrix);
        fill(0, 0, 16, 12);
        EXPECT_FALSE(touched(5, 5)) << z;
    }
    matrix[14] = -1.0f;
    m_canvas.setModelview(matrix);
    fill(0, 0, 16, 12);
    // The earlier fills left this pixel at the background, so a touch here can come only from the
    // last one.
    EXPECT_TRUE(touched(5, 5));
}

TEST_F(CanvasTest, AKeptPictureComesBackPixelForPixelAndReadsRunBottomUp) {
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        // The multiplier is odd, so the low 24 bits differ for all 192 pixels, and a pixel copied
        // to the wrong place cannot match by chance.
        m_pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xffffff;
    }
    const std::vector<uint32_t> before = m_pixels;
    // GL's box (2, 3) 5 x 4, up from the bottom: rows 5..8 from the top.
    SoftTexture picture;
    ASSERT_TRUE(PixmanTextures::defineCopyTarget(picture, 5, 4));
    m_canvas.copyToTexture(picture, 0, 0, PixelBox(2, 3, 5, 4));
    m_canvas.setClearColour(0, 0, 0, 1);
    // Wipes the window after the copy, so the colours compared below have to come from the
    // texture.
    m_canvas.clear();
    // As a kept picture is shown: its top edge at t = height, opaque.
    const float texCoords[4] = {0, 1, 1, 0};
    const float corners[4] = {2, 5, 7, 9};
    // With blending off the texels replace the black beneath, whatever alpha the copy holds.
    m_canvas.enableBlend(false);
    m_canvas.drawQuad(kWhite, texCoords, corners, &picture);
    for (int y = 5; y < 9; ++y) {
        for (int x = 2; x < 7; ++x) {
            const size_t i = static_cast<size_t>(y) * m_width + x;
            EXPECT_EQ(m_pixels[i] & 0xffffff, before[i]) << x << ", " << y;
        }
    }
    EXPECT_EQ(m_pixels[0] & 0xffffff, 0u);

    // Room for two rows of 16 pixels at four bytes each, 128 in all.
    std::vector<uint8_t> rgba(static_cast<size_t>(m_width) * 2 * 4);
    m_canvas.read(PixelBox(0, 0, m_width, 2), rgba.data());
    // The bottom row comes first.
    const uint32_t bottom = m_pixels[static_cast<size_t>(m_height - 1) * m_width + 3];
    EXPECT_EQ(rgba[3 * 4], (bottom >> 16) & 0xff);
    EXPECT_EQ(rgba[3 * 4 + 1], (bottom >> 8) & 0xff);
    EXPECT_EQ(rgba[3 * 4 + 2], bottom & 0xff);
    // The window's format stores no alpha, yet the bytes read must say opaque.
    EXPECT_EQ(rgba[3 * 4 + 3], 255);
}

TEST(PixmanTexturesTest, UploadsArePremultipliedAndReadBackStraight) {
    SoftTexture texture;
    // Straight (200, 100, 50) at alpha 128, and a transparent texel.
    const std::vector<uint32_t> words = {0x80c86432, 0x00ffffff};
    ASSERT_TRUE(PixmanTextures::upload(texture, 2, 1, RenderDriver::PixelFormat::BGRA, words.data(),
                                       RenderDriver::Filter::Linear, true));
    // Looks at the stored word itself: each colour is scaled by 128 / 255, so 200, 100, 50 become
    // about 100, 50, 25, while the alpha stays exact.
    const uint32_t stored = pixman_image_get_data(texture.image)[0];
    EXPECT_NEAR(static_cast<int>((stored >> 16) & 0xff), 100, 1);
    EXPECT_NEAR(static_cast<int>((stored >> 8) & 0xff), 50, 1);
    EXPECT_NEAR(static_cast<int>(stored & 0xff), 25, 1);
    EXPECT_EQ(stored >> 24, 0x80u);
    std::vector<uint8_t> bgra(8);
    PixmanTextures::read(texture, bgra.data());
    // The bytes come back as blue, green, red, alpha. Dividing by the alpha doubles any rounding
    // in storage, hence a tolerance of 2 here against 1 above.
    EXPECT_NEAR(bgra[0], 50, 2);
    EXPECT_NEAR(bgra[1], 100, 2);
    EXPECT_NEAR(bgra[2], 200, 2);
    EXPECT_EQ(bgra[3], 0x80);
    // Only the alpha of the clear texel is compared: premultiplying turned its white to zero, so
    // that colour cannot be recovered.
    EXPECT_EQ(bgra[7], 0);
}

TEST(PixmanTexturesTest, APictureWhiteWhereverItShowsKeepsItsAlphaAlone) {
    struct Case {
        const char* name;
        RenderDriver::PixelFormat format;
        // Each case needs three words, because the upload below reads a 3 x 1 picture from them.
        std::vector<uint32_t> words;
        bool alphaOnly;
    };
    // Colour counts only where a texel shows. 0x00123456 is dark but fully clear, so that picture
    // still qualifies, while 0x80fefefe is visible and one step short of white, which is enough to
    // keep the colours.
    const Case cases[] = {
        {"text", RenderDriver::PixelFormat::RGBA, {0x00000000, 0x40ffffff, 0xffffffff}, true},
        {"white with dark clear texels",
         RenderDriver::PixelFormat::BGRA,
         {0x00123456, 0xffffffff, 0x01ffffff},
         true},
        {"one grey texel", RenderDriver::PixelFormat::BGRA, {0xffffffff, 0x80fefefe, 0}, false},
    };
    for (const Case& c : cases) {
        SoftTexture texture;
        ASSERT_TRUE(PixmanTextures::upload(texture, 3, 1, c.format, c.words.data(),
                                           RenderDriver::Filter::Nearest, false));
        EXPECT_EQ(texture.alphaOnly, c.alphaOnly) << c.name;
        std::vector<uint8_t> bgra(12);
        PixmanTextures::read(texture, bgra.data());
        for (int i = 0; i < 3; ++i) {
            // Alpha is the fourth byte in both formats, the top byte of a little-endian word, so
            // one shift serves all cases. It must survive exactly whether or not the colours were
            // dropped.
            EXPECT_EQ(bgra[static_cast<size_t>(i) * 4 + 3], c.words[i] >> 24) << c.name << " " << i;
        }
    }
}

TEST(PixmanTexturesTest, ADeletedNameIsGivenOutAgainAndNoneIsNeverFound) {
    PixmanTextures textures;
    const uint32_t first = textures.create();
    const uint32_t second = textures.create();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // Frees name 1 while 2 stays in use: the lookup of 2 must be unaffected, and the next create()
    // must hand out 1 again rather than go on to 3.
    textures.remove(first);
    EXPECT_EQ(textures.find(first), nullptr);
    EXPECT_NE(textures.find(second), nullptr);
    EXPECT_EQ(textures.create(), first);
    // 0 stands for no texture, as in OpenGL, and 99 was not handed out; both must give null rather
    // than read outside the table.
    EXPECT_EQ(textures.find(0), nullptr);
    EXPECT_EQ(textures.find(99), nullptr);
}

} // namespace
