// The game screen drawn by each driver in turn: the same moments of one game (the harness's
// stepped clock makes them the same) read back from OpenGL and from the software driver and
// compared pixel by pixel, in the small window and at full screen. The art's pieces and frames
// have soft edges: GL filters their straight colours, which darkens such an edge where it is
// scaled, while pixman filters premultiplied ones, and a turned picture's rim (the cannon's
// bubble) is sampled at pixel centres by both but rounded apart. Where measured, 0.05 % of the
// small window's pixels and 0.2 % of the full screen's (1440 x 900) differ by more than rounding;
// the counts below allow about twice that. A pair that breaks them is kept in
// <build>/test-output/gamescreen/.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameview/GameplayState.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/harness/WindowHarness.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Rounding of blends and of 8-bit colours.
const int kRounding = 8;

struct Moment {
    std::string name;
    HarnessFrame frame;
};

struct Window {
    const char* name;
    bool fullScreen;
    // The share of the window's pixels that may differ by more than rounding: the edges that
    // scaled filtering softens.
    double edgeShare;
};

std::vector<Moment> play(const char* renderer, const Window& window) {
    const ScopedEnv setting("BLOOPLAND_RENDERER", renderer);
    std::vector<Moment> moments;
    WindowHarnessOptions options;
    WindowHarness harness(options);
    if (window.fullScreen) {
        harness.app().setFullScreenWindowSize();
    }
    EXPECT_TRUE(harness.waitReady());
    moments.push_back({"ready", harness.grabFrame()});
    harness.pushMouseMove(-90);
    harness.step();
    moments.push_back({"aimed", harness.grabFrame()});
    harness.click();
    harness.runFor(150);
    moments.push_back({"flying", harness.grabFrame()});
    harness.tapKey(SDLK_ESCAPE);
    harness.step();
    EXPECT_TRUE(harness.screen().isPaused());
    moments.push_back({"paused", harness.grabFrame()});
    return moments;
}

class DriverPlayTest : public ::testing::TestWithParam<Window> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            GTEST_SKIP() << "needs an X display";
        }
    }
};

TEST_P(DriverPlayTest, TheSoftwareDriversGameIsOpenGLsWithinTheFilteringsTolerance) {
    const Window& window = GetParam();
    const std::vector<Moment> gl = play("gl", window);
    const std::vector<Moment> software = play("software", window);
    ASSERT_EQ(gl.size(), software.size());
    for (size_t m = 0; m < gl.size(); ++m) {
        const HarnessFrame& a = gl[m].frame;
        const HarnessFrame& b = software[m].frame;
        const std::string what = std::string(window.name) + " " + gl[m].name;
        ASSERT_GT(a.width, 0) << what;
        ASSERT_EQ(a.width, b.width) << what;
        ASSERT_EQ(a.height, b.height) << what;
        const PictureDifference difference = differenceOf(a.rgba, b.rgba, kRounding);
        const long over = difference.over;
        const long pixels = static_cast<long>(a.width) * a.height;
        std::printf("%s: %ld of %ld pixels differ by more than %d, the most by %d\n", what.c_str(),
                    over, pixels, kRounding, difference.worst);
        const long allowed = static_cast<long>(window.edgeShare * static_cast<double>(pixels));
        EXPECT_LE(over, allowed) << what;
        if (over > allowed) {
            const std::string base =
                WindowHarness::outputDir() + "drivers_" + window.name + "_" + gl[m].name;
            a.writePng(base + "_gl.png");
            b.writePng(base + "_software.png");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DriverPlayTest,
                         ::testing::Values(Window{"small", false, 0.001},
                                           Window{"full", true, 0.005}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
