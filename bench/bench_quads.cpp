// Frame time of the renderer for 2,000 blended 64 x 64 textured quads from 8 textures, first
// queued sorted by texture, then switching texture at every quad; at 800 x 600 and 1280 x 960.
// Three figures each: the renderer on real GL, a raw immediate-mode loop drawing the same quads
// with the same batching, and the renderer over a driver that does nothing (its own overhead).
//
// Goals: the null driver takes at most 1 ms a frame, and the renderer stays within 1.25 times
// the raw loop.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bin/bench_quads [frames]

#include <SDL.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/GLGraphics.h"
#include "graphics/GLImage.h"
#include "graphics/NullRenderDriver.h"
#include "graphics/SdlGlDriver.h"
#include "platform/Platform.h"

namespace {

const int kQuads = 2000;
const int kTextures = 8;
const int kSide = 64;
const int kRuns = 3;

struct Placement {
    float x;
    float y;
    int texture;
};

// The same scattered positions every run, so runs compare.
std::vector<Placement> placements(bool sorted) {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    for (int i = 0; i < kQuads; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>((seed >> 8) % (800 - kSide));
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>((seed >> 8) % (600 - kSide));
        const int texture = sorted ? i * kTextures / kQuads : i % kTextures;
        out.push_back(Placement{x, y, texture});
    }
    return out;
}

std::vector<Image*> makeImages(Graphics& graphics) {
    std::vector<Image*> images;
    for (int t = 0; t < kTextures; ++t) {
        std::vector<uint32_t> pixels(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i) {
            // Half-transparent, so that every quad really blends.
            pixels[i] = 0x80000000u | (static_cast<uint32_t>(t * 30) << 16) |
                        static_cast<uint32_t>((i % kSide) * 4) << 8 | 0x40u;
        }
        Image* image =
            graphics.createImage(pixels.data(), kSide * kSide * 4, kSide, kSide, kSide * 4);
        image->finishLoad();
        images.push_back(image);
    }
    return images;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double rendererFrame(GLGraphics& graphics, const std::vector<Image*>& images,
                     const std::vector<Placement>& quads, int frames, bool finish) {
    const Color tint(1, 1, 1, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        graphics.clear();
        for (const Placement& q : quads) {
            graphics.drawImage(images[q.texture], Vector3(-q.x, -q.y, 0), 0, tint);
        }
        graphics.present();
        if (finish) {
            glFinish();
        }
    }
    return millisecondsSince(start) / frames;
}

// What a hand-written loop would do: one glBegin/glEnd per run of one texture.
double rawFrame(const std::vector<Image*>& images, const std::vector<Placement>& quads,
                int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        int bound = -1;
        for (const Placement& q : quads) {
            if (q.texture != bound) {
                if (bound >= 0) {
                    glEnd();
                }
                glBindTexture(GL_TEXTURE_2D,
                              static_cast<GLImage*>(images[q.texture])->getTexture());
                bound = q.texture;
                glBegin(GL_QUADS);
            }
            const Rect& t = static_cast<GLImage*>(images[q.texture])->getTextureRect();
            glColor4f(1, 1, 1, 1);
            glTexCoord2f(t.x1, t.y1);
            glVertex2f(q.x, q.y);
            glTexCoord2f(t.x1, t.y2);
            glVertex2f(q.x, q.y + kSide);
            glTexCoord2f(t.x2, t.y2);
            glVertex2f(q.x + kSide, q.y + kSide);
            glTexCoord2f(t.x2, t.y1);
            glVertex2f(q.x + kSide, q.y);
        }
        if (bound >= 0) {
            glEnd();
        }
        SDL_GL_SwapBuffers();
        glFinish();
    }
    return millisecondsSince(start) / frames;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 30;
    if (frames < 1) {
        std::fprintf(stderr, "usage: bench_quads [frames]\n");
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_quads: needs a display (try xvfb-run)\n");
        return 1;
    }
    // As the game starts: the environment SDL and Mesa read first.
    platformPreInit();
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "bench_quads: %s\n", SDL_GetError());
        return 1;
    }

    bool met = true;
    {
        // Against a raw GL loop, so on the OpenGL driver whatever the display would choose.
        SdlGlDriver glDriver;
        GLGraphics graphics("", 800, 600, false, &glDriver);
        const std::vector<Image*> images = makeImages(graphics);
        NullRenderDriver null;
        GLGraphics nullGraphics("", 800, 600, false, &null);
        const std::vector<Image*> nullImages = makeImages(nullGraphics);

        std::printf("%-10s %-12s %10s %10s %10s %8s\n", "window", "order", "renderer", "raw",
                    "null", "ratio");
        const int sizes[2][2] = {{800, 600}, {1280, 960}};
        for (const auto& size : sizes) {
            graphics.setVideoMode(size[0], size[1]);
            nullGraphics.setVideoMode(size[0], size[1]);
            for (const bool sorted : {true, false}) {
                const std::vector<Placement> quads = placements(sorted);
                rendererFrame(graphics, images, quads, 2, true); // warm up
                // The best of a few runs, since other work on the machine only adds time.
                double renderer = 1e9;
                double raw = 1e9;
                double none = 1e9;
                for (int run = 0; run < kRuns; ++run) {
                    renderer =
                        std::min(renderer, rendererFrame(graphics, images, quads, frames, true));
                    raw = std::min(raw, rawFrame(images, quads, frames));
                    none = std::min(none,
                                    rendererFrame(nullGraphics, nullImages, quads, frames, false));
                }
                const double ratio = renderer / raw;
                met = met && none <= 1.0 && ratio <= 1.25;
                char window[16];
                std::snprintf(window, sizeof(window), "%dx%d", size[0], size[1]);
                std::printf("%-10s %-12s %8.2fms %8.2fms %8.3fms %8.2f\n", window,
                            sorted ? "by texture" : "interleaved", renderer, raw, none, ratio);
            }
        }
        for (Image* image : images) {
            image->release();
        }
        for (Image* image : nullImages) {
            image->release();
        }
    }
    std::printf("goals (null <= 1 ms, renderer <= 1.25 x raw): %s\n", met ? "met" : "NOT met");
    SDL_Quit();
    return 0;
}
