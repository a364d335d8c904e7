// The software driver's pictures against OpenGL's: the test scene with turned quads, drawn whole
// by each driver in turn in a real window of each size, read back and compared pixel by pixel.
// Both sample at pixel and texel centres alike, so most pixels match to rounding; they part where
// filtering differs: pixman weighs bilinear samples in 128ths and filters premultiplied colours
// (GL filters straight ones, which darkens the soft edge of a scaled picture), and a pixel centre
// that falls on a turned quad's edge may go either way. The tolerance and the count below bound
// both; the pairs that break them are kept in <build>/test-output/render/. The game's own art, soft
// edged, is compared on the game screen (gameview's DriverPlayTest).

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/RefPtr.h"
#include "graphics/GLGraphics.h"
#include "platform/Platform.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/TestScene.h"
#include "tests/support/PictureDifference.h"
#include "tools/png/PngWriter.h"

namespace {

// Rounding of blends, of bilinear weights and of 8-bit colours: the scene's pictures are opaque,
// so every pixel but an edge's stays within it (3 or 4 levels where measured).
const int kRounding = 6;
// A pixel centre on a turned quad's edge may go either way: at most this share of the window's
// pixels differs by more. A picture out of place, or missing, takes far more.
const double kEdgeShare = 0.001;

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    void save(const std::string& name) const {
        const char* output = std::getenv("BLOOP_TEST_OUTPUT");
        const std::string dir = std::string(output != nullptr ? output : ".") + "/render";
        mkdir(dir.c_str(), 0755);
        writePng((dir + "/" + name + ".png").c_str(), rgba.data(), width, height, width * 4);
    }
};

void drawTurned(GLGraphics& graphics, TestScene& scene) {
    scene.draw(&graphics);
    graphics.pushMatrix();
    graphics.translate(Vector3(330, 260, 0));
    graphics.rotate(0.9f);
    graphics.fillRect(Color(0.2f, 0.9f, 0.4f, 0.8f), Vector3(25, 25, 0), Vector3(50, 50, 0));
    graphics.popMatrix();
    graphics.pushMatrix();
    graphics.translate(Vector3(470, 330, 0));
    graphics.rotate(0.4f);
    graphics.drawImageScaled(scene.getFlipImage(), Vector3(30, 15, 0), Vector3(60, 30, 0), 0,
                             Color(1, 1, 1, 0.7f));
    graphics.popMatrix();
}

// The scene drawn whole by the driver in a window of that size (-1 for full screen).
Picture draw(RendererChoice::Renderer renderer, int width, int height) {
    Picture picture;
    // As the game starts: the environment SDL and Mesa read first.
    platformPreInit();
    EXPECT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    {
        std::unique_ptr<RenderDriver> driver = makeDriver(renderer);
        GLGraphics graphics(testResourceDir(), 800, 600, false, driver.get());
        const RefPtr<TestScene> scene = RefPtr<TestScene>::adopt(new TestScene(&graphics));
        graphics.setVideoMode(width, height);
        graphics.captureNextFrame();
        graphics.clear();
        drawTurned(graphics, *scene);
        graphics.present();
        EXPECT_TRUE(graphics.takeCapturedFrame(picture.rgba, picture.width, picture.height));
    }
    SDL_Quit();
    return picture;
}

struct Size {
    int width;
    int height;
};

class DriverPictureTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY";
        }
    }
};

TEST_P(DriverPictureTest, TheSoftwareDriversPictureIsOpenGLsWithinTheFilteringsTolerance) {
    const Size size = GetParam();
    const Picture gl = draw(RendererChoice::Renderer::GL, size.width, size.height);
    const Picture software = draw(RendererChoice::Renderer::Software, size.width, size.height);
    ASSERT_GT(gl.width, 0);
    ASSERT_EQ(software.width, gl.width);
    ASSERT_EQ(software.height, gl.height);
    const PictureDifference difference = differenceOf(gl.rgba, software.rgba, kRounding);
    const long overRounding = difference.over;
    const long pixels = static_cast<long>(gl.width) * gl.height;
    const std::string name = std::to_string(gl.width) + "x" + std::to_string(gl.height);
    std::printf("%s: %ld of %ld pixels differ by more than %d, the most by %d\n", name.c_str(),
                overRounding, pixels, kRounding, difference.worst);
    EXPECT_LE(overRounding, static_cast<long>(kEdgeShare * pixels)) << name;
    if (overRounding > static_cast<long>(kEdgeShare * pixels)) {
        gl.save("drivers_" + name + "_gl");
        software.save("drivers_" + name + "_software");
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DriverPictureTest,
                         ::testing::Values(Size{800, 600}, Size{1040, 780}, Size{1200, 600},
                                           Size{640, 700}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
