// What the preferences dialog costs over a paused Child game in the window harness, with the
// real package and loader thread and every built-in background in the store:
//   - the main thread's CPU time from the call that opens the dialog (the click, or R) to its
//     first present, the first opening and the median of the later ones;
//   - the wall time until all thumbnails are in;
//   - presents during 10 s of (stepped) time with the dialog open and loaded, no play-time
//     limit set: the loop draws only when asked, so none;
//   - the growth of the resident set over 20 openings and closings after the first.
//
// Goals: under 50 ms, under 0.5 s, no present, under 5 MB.
//
//   xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" build/bin/prefs_dialog
//       [--cycles N]

#include "app/DrawHandler.h"
#include "assets/AssetGroup.h"
#include "bench/PresentCounter.h"
#include "core/RefPtr.h"
#include "frontend/AppearancePrefs.h"
#include "frontend/BackgroundPrefs.h"
#include "frontend/PreferenceDialog.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "gameview/GameplayState.h"
#include "settings/Preferences.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/harness/WindowHarness.h"

#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kGoalOpenMs = 50.0;
constexpr double kGoalThumbnailsS = 0.5;
constexpr long kGoalPresents = 0;
constexpr double kGoalGrowthMb = 5.0;

double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double residentMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

PreferenceDialog* dialogOf(WindowHarness& harness) {
    return PreferenceDialogFrontEnd::openDialogOf(harness.app().getPreferences());
}

bool loaded(WindowHarness& harness) {
    PreferenceDialog* dialog = dialogOf(harness);
    if (dialog == nullptr || dialog->getBackgroundPage()->isLoading()) {
        return false;
    }
    for (AssetGroup* group : dialog->getAppearancePage()->getPreviewGroups()) {
        if (group->getState() == AssetGroup::kQueued) {
            return false;
        }
    }
    return true;
}

struct Opening {
    double cpuMs = 0;
    double thumbnailsS = 0;
};

// Opens the dialog, steps until it is loaded, and reports the costs.
Opening openAndLoad(WindowHarness& harness) {
    Opening result;
    const double cpu0 = threadCpuMs();
    harness.openPreferences();
    const auto wall0 = std::chrono::steady_clock::now();
    harness.step();
    result.cpuMs = threadCpuMs() - cpu0;
    while (!loaded(harness)) {
        harness.step();
        if (std::chrono::steady_clock::now() - wall0 > std::chrono::seconds(30)) {
            std::fprintf(stderr, "prefs_dialog: the dialog never finished loading\n");
            std::exit(1);
        }
    }
    result.thumbnailsS =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return result;
}

void close(WindowHarness& harness) {
    harness.app().getPreferences()->scheduleClose();
    harness.runUntil([&] { return !harness.preferencesOpen(); }, 1000);
    harness.runFor(100);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void line(const char* what, double value, const char* unit, double goal, bool met) {
    std::printf("  %-40s %9.2f %-3s (goal under %g %s)  %s\n", what, value, unit, goal, unit,
                met ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    int cycles = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) {
            cycles = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: prefs_dialog [--cycles N]\n");
            return 2;
        }
    }
    WindowHarnessOptions options;
    WindowHarness harness(options);
    if (!harness.waitReady()) {
        std::fprintf(stderr, "prefs_dialog: the game never got ready\n");
        return 1;
    }
    harness.tapKey(SDLK_ESCAPE);
    harness.runUntil([&] { return harness.screen().isPaused(); }, 2000);
    // The harness plays on a blank background; the dialog shows them all.
    Preferences* store = harness.app().getPreferences();
    store->addBuiltInBackgrounds();
    const size_t thumbnails = store->getBackgrounds().size();

    const Opening first = openAndLoad(harness);
    const RefPtr<PresentCounter> counter = RefPtr<PresentCounter>::adopt(new PresentCounter());
    harness.app().addDrawHandler(counter.get());
    harness.runFor(100);
    const long before = counter->count();
    harness.runFor(10000);
    const long presents = counter->count() - before;
    harness.app().removeDrawHandler(counter.get());
    close(harness);

    const double rss0 = residentMb();
    std::vector<double> cpu;
    std::vector<double> loads;
    for (int i = 0; i < cycles; ++i) {
        const Opening opening = openAndLoad(harness);
        cpu.push_back(opening.cpuMs);
        loads.push_back(opening.thumbnailsS);
        close(harness);
    }
    const double growth = residentMb() - rss0;

    std::printf("prefs_dialog: %zu thumbnails, %d openings after the first\n", thumbnails, cycles);
    line("CPU, open to first present (first)", first.cpuMs, "ms", kGoalOpenMs,
         first.cpuMs < kGoalOpenMs);
    line("CPU, open to first present (median)", median(cpu), "ms", kGoalOpenMs,
         median(cpu) < kGoalOpenMs);
    line("all thumbnails in (first)", first.thumbnailsS, "s", kGoalThumbnailsS,
         first.thumbnailsS < kGoalThumbnailsS);
    line("all thumbnails in (median)", median(loads), "s", kGoalThumbnailsS,
         median(loads) < kGoalThumbnailsS);
    std::printf("  %-40s %9ld     (goal %ld)  %s\n", "presents in 10 s open, loaded", presents,
                kGoalPresents, presents == kGoalPresents ? "ok" : "MISSED");
    line("resident set growth over the openings", growth, "MB", kGoalGrowthMb,
         growth < kGoalGrowthMb);
    return 0;
}
