// Shows the renderer's test scene in the game's own application and window, or writes one
// frame of it to a PNG and exits.
//
//   render_scene [--size WxH | --full] [--screenshot F.png]
//
// F toggles full screen; Escape, Ctrl+Q or the close button quit; the window can be resized.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "graphics/GLGraphics.h"
#include "platform/X11Platform.h"
#include "shell/Clock.h"
#include "shell/EventSource.h"
#include "shell/SDLApplication.h"
#include "tests/graphics/TestScene.h"
#include "tools/png/PngWriter.h"

namespace {

struct Options {
    int width = 800;
    int height = 600;
    bool fullScreen = false;
    const char* screenshot = nullptr;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 ||
                options.width < 1 || options.height < 1) {
                return false;
            }
        } else if (arg == "--full") {
            options.fullScreen = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

class SceneKeys : public InputHandler {
public:
    bool keyDown(Application* app, int key, char /*unicode*/, int /*modifiers*/) override {
        if (key == SDLK_ESCAPE) {
            app->quit();
            return true;
        }
        if (key == SDLK_f) {
            if (app->isFullScreen()) {
                app->resetWindowSize();
            } else {
                app->setFullScreenWindowSize();
            }
            return true;
        }
        return false;
    }
};

// Waits for the frame the renderer was asked to capture, writes it and ends the loop. Update
// handlers run before the draw pass, so the frame is there on the second pass.
class Screenshot : public UpdateHandler {
public:
    Screenshot(GLGraphics* graphics, const char* path, int* status)
        : m_graphics(graphics), m_path(path), m_status(status) {}

    void update(Application* app, uint32_t /*milliseconds*/) override {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        if (!m_graphics->takeCapturedFrame(rgba, width, height)) {
            return;
        }
        if (writePng(m_path, rgba.data(), width, height, width * 4)) {
            std::printf("%s: %d x %d\n", m_path, width, height);
            *m_status = 0;
        } else {
            std::fprintf(stderr, "render_scene: could not write %s\n", m_path);
            *m_status = 1;
        }
        app->quit();
    }

private:
    GLGraphics* m_graphics;
    const char* m_path;
    int* m_status;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: render_scene [--size WxH | --full] [--screenshot F.png]\n");
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "render_scene: no DISPLAY\n");
        return 1;
    }
    // Without this SDL falls back to a text-mode driver when the X server cannot be reached.
    setenv("SDL_VIDEODRIVER", "x11", 0);

    int status = 0;
    SdlClock clock;
    SdlEventSource events;
    X11Platform platform;
    SDLApplication::Seams seams;
    seams.clock = &clock;
    seams.events = &events;
    seams.platform = &platform;
    SDLApplication app(argc, argv, "Bloopland test scene", 800, 600, options.fullScreen, seams);
    if (!options.fullScreen && (options.width != 800 || options.height != 600)) {
        app.setWindowSize(
            Vector3(static_cast<float>(options.width), static_cast<float>(options.height), 0.0f));
    }
    GLGraphics* graphics = static_cast<GLGraphics*>(app.getGraphics());

    const RefPtr<TestScene> scene = RefPtr<TestScene>::adopt(new TestScene(graphics));
    const RefPtr<SceneKeys> keys = RefPtr<SceneKeys>::adopt(new SceneKeys());
    app.addDrawHandler(scene.get());
    app.addInputHandler(keys.get());
    RefPtr<Screenshot> screenshot;
    if (options.screenshot != nullptr) {
        status = 1;
        screenshot =
            RefPtr<Screenshot>::adopt(new Screenshot(graphics, options.screenshot, &status));
        graphics->captureNextFrame();
        app.addUpdateHandler(screenshot.get());
    }
    app.run();
    app.removeDrawHandler(scene.get());
    app.removeInputHandler(keys.get());
    if (screenshot) {
        app.removeUpdateHandler(screenshot.get());
    }
    return status;
}
