// Shows the renderer's test scene in a window, or writes one frame of it to a PNG.
//
//   render_scene [--size WxH | --full] [--screenshot F.png]
//
// F toggles full screen, Escape or Q quits; the window can be resized.

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/RefPtr.h"
#include "graphics/GLGraphics.h"
#include "tests/graphics/TestScene.h"
#include "tools/png/PngWriter.h"

namespace {

struct Options {
    int width = 800;
    int height = 600;
    bool fullScreen = false;
    const char* screenshot = nullptr;
};

void usage() {
    std::fprintf(stderr, "usage: render_scene [--size WxH | --full] [--screenshot F.png]\n");
}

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

// The executable's folder + "../Resources/", as the game finds its own.
String resourceDir(const char* argv0) {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(argv0);
    const size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + "../Resources/";
    return String(path.c_str());
}

void drawFrame(GLGraphics& graphics, TestScene& scene) {
    graphics.clear();
    graphics.pushMatrix();
    scene.draw(&graphics);
    graphics.popMatrix();
    graphics.present();
}

int screenshot(GLGraphics& graphics, TestScene& scene, const char* path) {
    graphics.captureNextFrame();
    drawFrame(graphics, scene);
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!graphics.takeCapturedFrame(rgba, width, height) ||
        !writePng(path, rgba.data(), width, height, width * 4)) {
        std::fprintf(stderr, "render_scene: could not write %s\n", path);
        return 1;
    }
    std::printf("%s: %d x %d\n", path, width, height);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        std::fprintf(stderr, "render_scene: no DISPLAY\n");
        return 1;
    }
    // Without this SDL falls back to a text-mode driver when the X server cannot be reached.
    if (std::getenv("DISPLAY") != nullptr) {
        setenv("SDL_VIDEODRIVER", "x11", 0);
    }
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "render_scene: %s\n", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);

    int status = 0;
    {
        GLGraphics graphics(nullptr, resourceDir(argv[0]), 800, 600, options.fullScreen);
        if (!options.fullScreen && (options.width != 800 || options.height != 600)) {
            graphics.setVideoMode(options.width, options.height);
        }
        SDL_WM_SetCaption("Bloopland test scene", "Bloopland test scene");
        RefPtr<TestScene> scene = RefPtr<TestScene>::adopt(new TestScene(&graphics));
        if (options.screenshot != nullptr) {
            status = screenshot(graphics, *scene, options.screenshot);
        } else {
            bool running = true;
            bool redraw = true;
            while (running) {
                if (redraw) {
                    drawFrame(graphics, *scene);
                    redraw = false;
                }
                SDL_Event event;
                if (!SDL_WaitEvent(&event)) {
                    break;
                }
                switch (event.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q) {
                        running = false;
                    } else if (event.key.keysym.sym == SDLK_f) {
                        if (graphics.isFullScreen()) {
                            graphics.setVideoMode(800, 600);
                        } else {
                            graphics.setVideoMode(-1, -1);
                        }
                        redraw = true;
                    }
                    break;
                case SDL_VIDEORESIZE:
                    graphics.setVideoMode(event.resize.w < 800 ? 800 : event.resize.w,
                                          event.resize.h < 600 ? 600 : event.resize.h);
                    redraw = true;
                    break;
                case SDL_VIDEOEXPOSE:
                    redraw = true;
                    break;
                default:
                    break;
                }
            }
        }
    }
    return status;
}
