#pragma once
// What the window galleries (tests/ui/gallery, tests/frontend/gallery) share:
// their common options, the backdrop a scene is shown over, the theme's
// dialog pictures loaded before a scene is built, and the frame read back
// and written to a PNG.
// Header only; a gallery links the shell and the PNG writer itself.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/DrawHandler.h"
#include "app/ScreenIds.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/GLGraphics.h"
#include "graphics/Graphics.h"
#include "shell/SDLApplication.h"
#include "tools/png/PngWriter.h"

namespace gallery {

// The exit status the test runner counts as skipped (no display).
constexpr int kSkipped = 77;
// The theme's group of dialog and control pictures.
constexpr int kKitGroup = ScreenIds::kMainMenu;

// --scene NAME, --script STEPS, --out FILE.png and --probe.
struct Options {
    std::string scene;
    std::string script;
    std::string out;
    bool probe = false;
};

// Reads the common options; any other argument at index i goes to extra,
// which returns how many arguments after it it took (an unknown one is
// passed over).
inline Options parseOptions(int argc, char** argv, const std::string& defaultScene,
                            const std::function<int(int i)>& extra) {
    Options options;
    options.scene = defaultScene;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scene" && i + 1 < argc) {
            options.scene = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            options.script = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (arg == "--probe") {
            options.probe = true;
        } else if (extra) {
            i += extra(i);
        }
    }
    return options;
}

// Whether there is no X display to open a window on; says so on stderr.
inline bool noDisplay(const char* program) {
    if (std::getenv("DISPLAY") != nullptr) {
        return false;
    }
    std::fprintf(stderr, "%s: no display\n", program);
    return true;
}

// One colour over the whole 800 x 600 window, at the back of its own depth
// slice, behind every control.
class Backdrop : public DrawHandler {
public:
    explicit Backdrop(const Color& colour) : m_colour(colour) {}
    bool draw(Application*, Graphics* graphics) override {
        graphics->fillRect(m_colour, Vector3(0, 0, 0.9f), Vector3(800, 600, 0));
        return false;
    }

private:
    Color m_colour;
};

inline void loadKit(SDLApplication& app) {
    AssetGroup* const kit = app.getTheme()->getGroup(kKitGroup);
    app.getAssetManager()->loadGroupAsync(kit, nullptr);
    app.getAssetManager()->waitForGroup(kit);
}

// Draws one more frame, reads it back (RGBA rows, top row first, in window
// pixels) and writes it to path; false when either fails.
inline bool captureFrame(SDLApplication& app, const std::string& path, std::vector<uint8_t>& rgba,
                         int& width, int& height) {
    GLGraphics* const gl = dynamic_cast<GLGraphics*>(app.getGraphics());
    if (gl == nullptr) {
        return false;
    }
    gl->captureNextFrame();
    app.requestRedraw();
    app.runIteration();
    return gl->takeCapturedFrame(rgba, width, height) &&
           writePng(path.c_str(), rgba.data(), width, height, width * 4);
}

} // namespace gallery
