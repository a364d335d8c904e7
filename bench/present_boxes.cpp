// What showing a frame's few boxes costs a software window, the two ways the software driver
// could take: the SDL 1.2 library's own SDL_UpdateRects, and the driver's own MIT-SHM image
// put into SDL's window (XWindowImage, what it takes under sdl12-compat). A 1024 x 768
// SDL_SWSURFACE window shows three boxes of 160 x 120 a frame (about an aiming frame's 62 000
// pixels), 60 frames a second, each box repainted first; rounds of each way take turns, and per
// round it prints the process's CPU and, given the X server's pid, the server's, per frame. Run
// it on each library: on the classic one both ways go through MIT-SHM and cost alike, while
// sdl12-compat's SDL_UpdateRects uploads the boxes into a texture and shows the whole window
// through an SDL2 renderer at its next event pump.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bin/present_boxes [--xserver-pid PID]
//       [--rounds N] [--seconds S]
//   LD_LIBRARY_PATH=<sdl12-compat's folder> ... build/bin/present_boxes ...

#include <SDL.h>
#include <pixman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/XWindowImage.h"
#include "platform/Platform.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kBoxWidth = 160;
const int kBoxHeight = 120;
const int kBoxes = 3;

double cpuSeconds(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 15 && in >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::atof(field.c_str());
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double wallSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Round {
    double game = 0;
    double server = 0;
};

// One round of the given way: frames at 60 a second for the given seconds; CPU per frame in ms.
Round runRound(bool ownImage, SDL_Surface* screen, XWindowImage* image, int seconds,
               const std::string& serverStat) {
    pixman_image_t* const target =
        ownImage ? image->image()
                 : pixman_image_create_bits(PIXMAN_x8r8g8b8, screen->w, screen->h,
                                            static_cast<uint32_t*>(screen->pixels), screen->pitch);
    const int frames = seconds * 60;
    const double game0 = cpuSeconds("/proc/self/stat");
    const double server0 = serverStat.empty() ? 0 : cpuSeconds(serverStat);
    const double start = wallSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        std::vector<SDL_Rect> rects;
        for (int b = 0; b < kBoxes; ++b) {
            const pixman_color_t colour = {static_cast<uint16_t>(frame * 512), 0x8000,
                                           static_cast<uint16_t>(b * 0x4000), 0xffff};
            const int x = 100 + b * 300;
            const int y = 100 + (frame % 200);
            const pixman_box32_t box = {x, y, x + kBoxWidth, y + kBoxHeight};
            pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &colour, 1, &box);
            SDL_Rect rect;
            rect.x = static_cast<Sint16>(x);
            rect.y = static_cast<Sint16>(y);
            rect.w = kBoxWidth;
            rect.h = kBoxHeight;
            rects.push_back(rect);
            if (ownImage) {
                image->put(x, y, kBoxWidth, kBoxHeight);
            }
        }
        if (ownImage) {
            image->finish();
        } else {
            SDL_UpdateRects(screen, static_cast<int>(rects.size()), rects.data());
        }
        const double next = start + (frame + 1) / 60.0;
        const double wait = next - wallSeconds();
        if (wait > 0) {
            SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    if (!ownImage) {
        pixman_image_unref(target);
    }
    Round round;
    round.game = (cpuSeconds("/proc/self/stat") - game0) * 1000 / frames;
    round.server = serverStat.empty() ? 0 : (cpuSeconds(serverStat) - server0) * 1000 / frames;
    return round;
}

std::string minMedianMax(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof(text), "%.3f / %.3f / %.3f", values.front(),
                  values[(values.size() - 1) / 2], values.back());
    return text;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int seconds = 4;
    std::string serverStat;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--xserver-pid") == 0) {
            serverStat = std::string("/proc/") + argv[i + 1] + "/stat";
        }
    }
    // As the game starts: on sdl12-compat no OpenGL behind the window.
    platformPreInit();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "present_boxes: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* const screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
    std::unique_ptr<XWindowImage> image =
        screen != nullptr ? XWindowImage::create(kWidth, kHeight) : nullptr;
    if (screen == nullptr || image == nullptr) {
        std::fprintf(stderr, "present_boxes: no software window with an X image\n");
        SDL_Quit();
        return 1;
    }
    const SDL_version* const version = SDL_Linked_Version();
    std::printf("present_boxes: SDL %d.%d.%d, %d boxes of %d x %d a frame at 60 a second, %d "
                "rounds of %d s each way\n",
                version->major, version->minor, version->patch, kBoxes, kBoxWidth, kBoxHeight,
                rounds, seconds);
    std::vector<double> library, own, libraryServer, ownServer, ratio, ratioSum;
    for (int r = 0; r < rounds; ++r) {
        const bool ownFirst = r % 2 == 1;
        Round a = runRound(ownFirst, screen, image.get(), seconds, serverStat);
        Round b = runRound(!ownFirst, screen, image.get(), seconds, serverStat);
        if (ownFirst) {
            std::swap(a, b);
        }
        std::printf("  round %d: SDL_UpdateRects %.3f ms (X %.3f), own image %.3f ms (X %.3f)\n",
                    r + 1, a.game, a.server, b.game, b.server);
        library.push_back(a.game);
        libraryServer.push_back(a.server);
        own.push_back(b.game);
        ownServer.push_back(b.server);
        ratio.push_back(a.game > 0 ? b.game / a.game : 0);
        ratioSum.push_back(a.game + a.server > 0 ? (b.game + b.server) / (a.game + a.server) : 0);
    }
    std::printf("CPU per frame, ms, min / median / max:\n");
    std::printf("  SDL_UpdateRects: program %s, X server %s\n", minMedianMax(library).c_str(),
                minMedianMax(libraryServer).c_str());
    std::printf("  own image:       program %s, X server %s\n", minMedianMax(own).c_str(),
                minMedianMax(ownServer).c_str());
    std::printf("  own / library, pair by pair: program %s, program + X server %s\n",
                minMedianMax(ratio).c_str(), minMedianMax(ratioSum).c_str());
    image.reset();
    SDL_Quit();
    return 0;
}
