// Which driver draws: the setting, the helper's answer (stood in for by small scripts in the
// test's scratch folder), and a first mode that fails with the chosen driver.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "graphics/RendererChoice.h"
#include "graphics/VideoMode.h"
#include "tests/support/RecordingRenderDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFile.h"

namespace {

using Renderer = RendererChoice::Renderer;

// The time limit for helpers that answer at once, long enough that a slow machine does not make
// one count as hanging.
const int kHelperMs = 5000;

// A helper that runs body as a shell script.
std::string helper(const std::string& name, const std::string& body) {
    const std::string path = scratchPath(name);
    // The stream is a temporary, closed at the end of this statement; a script still open for
    // writing may be refused when it is run. The new file has no execute permission, so chmod adds
    // it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(RendererChoiceTest, OnlyRasterisersThatDrawOnTheProcessorCountAsSoftware) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // LLVM compiles shaders for GPUs too.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RendererChoice::isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
    }
}

TEST(RendererChoiceTest, TheHelpersAnswerChoosesUnlessTheSettingNamesADriver) {
    // Clears any value from the outer environment: with dummy set there, software would be chosen
    // and no helper run.
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    const std::string marker = scratchPath("helper-ran");
    struct Case {
        const char* name;
        const char* setting;
        const char* answer;
        Renderer renderer;
        bool forced;
        bool helperRuns;
    };
    // An empty answer makes a script that prints nothing and exits with 3. In the row for gl the
    // helper would say llvmpipe, but the setting wins and it is not run; an unknown name such as
    // vulkan counts as no setting.
    const Case cases[] = {
        {"a GPU", nullptr, "renderer Mesa Intel(R) Xe Graphics (TGL GT2)", Renderer::GL, false,
         true},
        {"llvmpipe", nullptr, "renderer llvmpipe (LLVM 15.0.6, 256 bits)", Renderer::Software,
         false, true},
        {"no GLX", nullptr, "none the display has no GLX", Renderer::Software, false, true},
        {"a silent helper", nullptr, "", Renderer::Software, false, true},
        {"an empty setting", "", "renderer llvmpipe", Renderer::Software, false, true},
        {"an unknown setting", "vulkan", "renderer Mesa Intel", Renderer::GL, false, true},
        {"gl named", "gl", "renderer llvmpipe", Renderer::GL, true, false},
        {"software named", "software", "renderer Mesa Intel", Renderer::Software, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one marker, so it is removed before each; a file left by an earlier row
        // would make a named driver look as if it had asked the helper.
        unlink(marker.c_str());
        const std::string path =
            helper("helper.sh", "touch '" + marker + "'\n" +
                                    (c.answer[0] != '\0' ? "echo '" + std::string(c.answer) + "'"
                                                         : std::string("exit 3")));
        const RendererChoice choice = RendererChoice::make(c.setting, path, kHelperMs);
        EXPECT_EQ(choice.renderer, c.renderer);
        EXPECT_EQ(choice.forced, c.forced);
        EXPECT_EQ(exists(marker), c.helperRuns);
        EXPECT_FALSE(choice.reason.empty());
    }
}

TEST(RendererChoiceTest, WithoutAHelperOpenGLIsTriedWithSoftwareBehindIt) {
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    const RendererChoice choice =
        RendererChoice::make(nullptr, scratchPath("no-such-helper"), kHelperMs);
    // A missing helper leads to OpenGL, while one that runs and stays silent, as in the table
    // above, leads to software.
    EXPECT_EQ(choice.renderer, Renderer::GL);
    EXPECT_FALSE(choice.forced);
}

TEST(RendererChoiceTest, AHelperThatHangsIsEndedAndSoftwareDraws) {
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    const std::string pidFile = scratchPath("helper-pid");
    // The shell writes its own process id, and exec lets sleep take over that same process, so the
    // id read later is the one that had to be ended.
    const std::string path = helper("hanging.sh", "echo $$ > '" + pidFile + "'\nexec sleep 60");
    const RendererChoice choice = RendererChoice::make(nullptr, path, 300);
    EXPECT_EQ(choice.renderer, Renderer::Software);
    std::ifstream in(pidFile);
    pid_t pid = 0;
    ASSERT_TRUE(in >> pid);
    // Killed and reaped: no such process is left.
    EXPECT_EQ(kill(pid, 0), -1);
    // Signal 0 sends nothing and only asks whether the process exists. One killed but not yet
    // reaped would still be found, so ESRCH proves both steps.
    EXPECT_EQ(errno, ESRCH);
}

TEST(RendererChoiceTest, SDLsDummyVideoGetsTheSoftwareDriverWithoutAsking) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    const std::string marker = scratchPath("dummy-helper-ran");
    const std::string path = helper("dummy.sh", "touch '" + marker + "'\necho 'renderer GPU'");
    // The helper would have named a GPU, which leads to GL, so software and no marker show that it
    // was not asked.
    const RendererChoice choice = RendererChoice::make(nullptr, path, kHelperMs);
    EXPECT_EQ(choice.renderer, Renderer::Software);
    EXPECT_FALSE(exists(marker));
}

// The chosen driver's first mode fails: the other one sets the same mode, before any retry at
// 800 x 600; a later failure retries with whichever draws.
TEST(RendererChoiceTest, TheOtherDriverTakesAFirstModeTheChosenOneCannotSet) {
    RecordingRenderDriver chosen;
    RecordingRenderDriver other;
    VideoMode video;
    const auto fit = [](int, int) {};
    video.start(chosen, nullptr, false);
    // Both stand for one SDL, whose video is now up.
    other.initVideo();
    chosen.failNextSetModes(1);
    // chosen fails at 1040 x 780 and other sets that same size, so each has one setVideoMode and
    // no 800 x 600 window is tried.
    video.set(chosen, 1040, 780, false, 800, 600, fit, &other);
    EXPECT_TRUE(video.tookOtherDriver());
    ASSERT_EQ(other.callsNamed("setVideoMode").size(), 1u);
    EXPECT_EQ(other.callsNamed("setVideoMode")[0].args, (std::vector<float>{1040, 780, 32, 0}));
    EXPECT_EQ(chosen.callsNamed("setVideoMode").size(), 1u);
    EXPECT_EQ(video.getWindowWidth(), 1040);

    other.failNextSetModes(1);
    // The roles are swapped and a second driver is on offer again, but this is no longer the first
    // mode, so it is not taken.
    video.set(other, 1200, 900, false, 800, 600, fit, &chosen);
    EXPECT_FALSE(video.tookOtherDriver());
    const auto modes = other.callsNamed("setVideoMode");
    // The calls on other are 1040 x 780, the failed 1200 x 900 and the retry at 800 x 600, which
    // is index 2.
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[2].args, (std::vector<float>{800, 600, 32, 0}));
    EXPECT_EQ(chosen.callsNamed("setVideoMode").size(), 1u);
}

} // namespace
