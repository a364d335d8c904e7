// A window that shows one of the front end's dialogs over a grey backdrop,
// with the game's own package, theme and font, so a person can judge how the
// help pages, the about box and the statistics panel look, and try them by
// hand. With --out it plays an optional script, writes the frame to a PNG
// and, with --probe, checks pixels whose colour is known.
//
//   frontend_gallery --scene help [--topic TITLE] | --scene about | --scene stats
//                    [--script "wait 6000"] [--out FILE.png] [--probe]
//
// Probes: help, each picture's own centre texel at its drawn centre and a
// yellow title; about, once the first line is wholly faded in, white in its
// rows and none in those of the empty fourth line; stats, the yellow name.
// Without a display it exits 77, which the test runner counts as skipped.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/DrawHandler.h"
#include "assets/AssetManager.h"
#include "assets/ImageDecoding.h"
#include "assets/Theme.h"
#include "core/AssetIO.h"
#include "frontend/AboutDialog.h"
#include "frontend/AboutDialogHandler.h"
#include "frontend/AboutLines.h"
#include "frontend/HelpData.h"
#include "frontend/HelpDialog.h"
#include "frontend/HelpTopics.h"
#include "frontend/ProfileStatsDialog.h"
#include "graphics/GLGraphics.h"
#include "records/Profile.h"
#include "shell/SDLApplication.h"
#include "tests/support/GalleryWindow.h"
#include "ui/BWImage.h"

namespace {

constexpr int kTolerance = 3;
const Color kBackdropColour(0.35f, 0.35f, 0.4f, 1);

// The frame as read back: RGBA rows, top row first, in window pixels.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

bool near(int a, int b) {
    return std::abs(a - b) <= kTolerance;
}

// A probe reads the frame through the window's mapping of logical units.
struct Probe {
    Graphics* graphics;
    const Frame& frame;
    int failures = 0;

    void pixelAt(float lx, float ly, int& x, int& y) const {
        const float s = graphics->getScale();
        const Vector3& offset = graphics->getViewportOffset();
        x = static_cast<int>(lx / s + offset.x);
        y = static_cast<int>(ly / s + offset.y);
    }
    // Whether some pixel of the logical box passes the test.
    bool anyIn(float left, float top, float right, float bottom,
               const std::function<bool(const uint8_t*)>& test) const {
        int x1, y1, x2, y2;
        pixelAt(left, top, x1, y1);
        pixelAt(right, bottom, x2, y2);
        for (int y = std::max(y1, 0); y < std::min(y2, frame.height); ++y) {
            for (int x = std::max(x1, 0); x < std::min(x2, frame.width); ++x) {
                if (test(frame.at(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    void expect(bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "probe failed: %s\n", what.c_str());
            ++failures;
        }
    }
};

bool isYellow(const uint8_t* p) {
    return near(p[0], 255) && near(p[1], 255) && near(p[2], 0);
}

bool isWhite(const uint8_t* p) {
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

// What a scene keeps alive and how it checks its frame.
struct Scene {
    RefPtr<HelpData> helpData;
    RefPtr<HelpDialog> help;
    RefPtr<AboutDialog> about;
    std::unique_ptr<Profile> profile;
    ProfileStatsDialog* stats = nullptr;
    std::function<void(Probe&)> probe;
};

// The centre texel of a package picture, as BGRA bytes from the decoder.
bool centreTexel(AssetManager* assets, const String& path, uint8_t bgra[4]) {
    AssetIO* const stream = assets->openStream(path);
    if (stream == nullptr) {
        return false;
    }
    SDL_Surface* const surface = decodeTintedImage(stream, ImageTint{1, 1, 1, 1});
    stream->release();
    if (surface == nullptr) {
        return false;
    }
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) +
                         static_cast<size_t>(surface->h / 2) * static_cast<size_t>(surface->pitch);
    const uint8_t* texel = row + static_cast<size_t>(surface->w / 2) * 4;
    for (int i = 0; i < 4; ++i) {
        bgra[i] = texel[i];
    }
    SDL_FreeSurface(surface);
    return true;
}

bool buildHelp(SDLApplication& app, Scene& scene, const std::string& topic) {
    scene.helpData = RefPtr<HelpData>::adopt(new HelpData(kHelpTopicCount, helpTopics));
    scene.help = RefPtr<HelpDialog>::adopt(new HelpDialog(&app, scene.helpData.get()));
    scene.help->show();
    if (!topic.empty()) {
        if (scene.helpData->find(topic.c_str()) == nullptr) {
            std::fprintf(stderr, "frontend_gallery: no topic %s\n", topic.c_str());
            return false;
        }
        scene.help->showTopic(topic.c_str());
    }
    const HelpTopic* const shown = scene.helpData->find(scene.help->getTitleLabel()->getText());
    scene.probe = [&app, &scene, shown](Probe& probe) {
        const BWLabel& title = *scene.help->getTitleLabel();
        probe.expect(probe.anyIn(title.getPosition().x, title.getPosition().y,
                                 title.getPosition().x + title.getWidth(),
                                 title.getPosition().y + title.getHeight(), isYellow),
                     "the title is yellow");
        uint32_t index = 0;
        for (const RefPtr<BWControl>& control : scene.help->getContent()) {
            if (dynamic_cast<BWImage*>(control.get()) == nullptr) {
                continue;
            }
            const String& path = shown->m_images[index++].m_path;
            uint8_t bgra[4];
            if (!centreTexel(app.getAssetManager(), path, bgra)) {
                probe.expect(false, std::string("decoding ") + path.c_str());
                continue;
            }
            int x, y;
            probe.pixelAt(control->getPosition().x + control->getWidth() / 2,
                          control->getPosition().y + control->getHeight() / 2, x, y);
            const uint8_t* const p = probe.frame.at(x, y);
            char what[160];
            std::snprintf(what, sizeof what, "%s at %d,%d: %d %d %d, its texel %d %d %d (alpha %d)",
                          path.c_str(), x, y, p[0], p[1], p[2], bgra[2], bgra[1], bgra[0], bgra[3]);
            probe.expect(bgra[3] == 255 && near(p[0], bgra[2]) && near(p[1], bgra[1]) &&
                             near(p[2], bgra[0]),
                         what);
        }
        probe.expect(index == shown->m_imageCount, "every picture is on display");
    };
    return true;
}

void buildAbout(SDLApplication& app, Scene& scene) {
    scene.about = RefPtr<AboutDialog>::adopt(new AboutDialog(&app));
    scene.about->show();
    scene.probe = [&scene](Probe& probe) {
        // Where the lines stood in the frame just drawn.
        const float scrolled = static_cast<float>(scene.about->getHandler()->getScrollTime());
        const float base = AboutDialogHandler::kScrollHeight -
                           scrolled / 1000.0f * AboutDialogHandler::kScrollSpeed;
        Font* const font = scene.about->getTextFont();
        const float h = static_cast<float>(font->getHeight(aboutLines[0]));
        if (AboutDialogHandler::alphaAt(base, h) < 1.0f) {
            return;
        }
        const float top = 130 + base;
        probe.expect(probe.anyIn(100, top, 700, top + h, isWhite), "white in the first line");
        const float fourth = top + 3 * AboutDialogHandler::kLinePitch;
        probe.expect(!probe.anyIn(100, fourth, 700, fourth + h, isWhite),
                     "nothing white in the empty fourth line");
    };
}

void buildStats(SDLApplication& app, Scene& scene) {
    scene.profile.reset(new Profile("Player One", 1, 12, 7));
    scene.stats = new ProfileStatsDialog(&app, *scene.profile);
    scene.stats->show();
    scene.probe = [](Probe& probe) {
        probe.expect(probe.anyIn(200, 200, 400, 222, isYellow), "the name is yellow");
    };
}

// "wait MS" runs the loop for that long; the only step the scenes need.
void runScript(SDLApplication& app, const std::string& script) {
    std::istringstream steps(script);
    std::string step;
    while (std::getline(steps, step, ';')) {
        std::istringstream in(step);
        std::string word;
        int ms = 0;
        if (in >> word >> ms && word == "wait") {
            const uint32_t end = app.getTicks() + static_cast<uint32_t>(ms);
            while (app.getTicks() < end) {
                app.runIteration();
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string topic;
    const gallery::Options options = gallery::parseOptions(argc, argv, "help", [&](int i) {
        if (std::string(argv[i]) == "--topic" && i + 1 < argc) {
            topic = argv[i + 1];
            return 1;
        }
        return 0;
    });
    if (gallery::noDisplay("frontend_gallery")) {
        return gallery::kSkipped;
    }
    const std::string& sceneName = options.scene;
    const std::string& out = options.out;

    char* appArgv[] = {argv[0], nullptr};
    SDLApplication app(1, appArgv, "Bloopland", 800, 600, false);
    gallery::loadKit(app);
    const RefPtr<gallery::Backdrop> backdrop =
        RefPtr<gallery::Backdrop>::adopt(new gallery::Backdrop(kBackdropColour));
    app.addDrawHandler(backdrop.get());

    Scene scene;
    if (sceneName == "help") {
        if (!buildHelp(app, scene, topic)) {
            return 2;
        }
    } else if (sceneName == "about") {
        buildAbout(app, scene);
    } else if (sceneName == "stats") {
        buildStats(app, scene);
    } else {
        std::fprintf(stderr, "frontend_gallery: no scene %s\n", sceneName.c_str());
        return 2;
    }
    app.requestRedraw();
    app.runIteration();
    runScript(app, options.script);

    int failures = 0;
    if (out.empty()) {
        app.run();
        // Its own "Close" may have deleted it already.
        scene.stats = nullptr;
    } else {
        Frame frame;
        if (!gallery::captureFrame(app, out, frame.rgba, frame.width, frame.height)) {
            std::fprintf(stderr, "frontend_gallery: no frame written\n");
            return 1;
        }
        if (options.probe && scene.probe) {
            Probe check{app.getGraphics(), frame};
            scene.probe(check);
            failures = check.failures;
        }
    }
    // The stats panel is its own owner until its button closes it.
    delete scene.stats;
    scene.help = nullptr;
    scene.about = nullptr;
    return failures == 0 ? 0 : 1;
}
