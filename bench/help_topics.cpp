// How long the help window blocks the main thread when the player picks a
// topic: each switch loads that topic's pictures from the shipped package,
// decodes them and makes their textures before it returns, then lets the
// previous topic's go. Every topic is switched to in turn, several rounds,
// in a real window; the first frame after each switch (new text textures)
// is timed on its own. The goal is under 16 ms a switch, a frame's time.
// Run under a display by hand: help_topics [rounds].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ScreenIds.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "frontend/HelpData.h"
#include "frontend/HelpDialog.h"
#include "frontend/HelpTopics.h"
#include "shell/SDLApplication.h"

namespace {

typedef std::chrono::steady_clock WallClock;

// The widget kit's pictures come in the main menu's theme group.
constexpr int kKitGroup = ScreenIds::kMainMenu;
constexpr double kGoalMs = 16.0;

double msSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

struct Figures {
    double median = 0;
    double maximum = 0;
};

Figures figuresOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    Figures f;
    if (!samples.empty()) {
        f.median = samples[samples.size() / 2];
        f.maximum = samples.back();
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "help_topics: no display\n");
        return 77;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char* appArgv[] = {argv[0], nullptr};
    SDLApplication app(1, appArgv, "Bloopland", 800, 600, false);
    // Frames are timed, not paced.
    app.setFrameRate(1000);
    AssetGroup* const kit = app.getTheme()->getGroup(kKitGroup);
    app.getAssetManager()->loadGroupAsync(kit, nullptr);
    app.getAssetManager()->waitForGroup(kit);

    const RefPtr<HelpData> data =
        RefPtr<HelpData>::adopt(new HelpData(kHelpTopicCount, helpTopics));
    const RefPtr<HelpDialog> dialog = RefPtr<HelpDialog>::adopt(new HelpDialog(&app, data.get()));
    dialog->show();
    app.runIteration();

    std::vector<double> switches;
    std::vector<double> frames;
    std::vector<double> worstByTopic(kHelpTopicCount, 0);
    for (int round = 0; round < rounds; ++round) {
        // Each switch leaves the topic before it, as a click in the list does.
        for (uint32_t t = 0; t < kHelpTopicCount; ++t) {
            const WallClock::time_point start = WallClock::now();
            dialog->showTopic(helpTopics[t].m_title);
            const double ms = msSince(start);
            switches.push_back(ms);
            worstByTopic[t] = std::max(worstByTopic[t], ms);
            app.requestRedraw();
            const WallClock::time_point drawn = WallClock::now();
            app.runIteration();
            frames.push_back(msSince(drawn));
        }
    }
    dialog->hide();

    const Figures s = figuresOf(switches);
    const Figures f = figuresOf(frames);
    std::printf("help topic switch, %d rounds of %u topics\n", rounds, kHelpTopicCount);
    std::printf("  switch: median %6.2f ms, maximum %6.2f ms (goal under %.0f ms) %s\n", s.median,
                s.maximum, kGoalMs, s.maximum < kGoalMs ? "met" : "MISSED");
    std::printf("  frame after it: median %6.2f ms, maximum %6.2f ms\n", f.median, f.maximum);
    for (uint32_t t = 0; t < kHelpTopicCount; ++t) {
        std::printf("    %-12s worst %6.2f ms, %u pictures\n", helpTopics[t].m_title.c_str(),
                    worstByTopic[t], helpTopics[t].m_imageCount);
    }
    return 0;
}
