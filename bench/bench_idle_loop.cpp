// How much of a core the game's main loop costs when nothing happens: the
// real application, no handlers, for a while (10 s unless given), CPU time
// over wall time. Needs a display (run under xvfb-run).
//
// Usage: bench_idle_loop [seconds]

#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/SDLApplication.h"

namespace {

constexpr double kGoalPercent = 1.0;

double cpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_idle_loop needs a display (try xvfb-run)\n");
        return 1;
    }
    SDLApplication app(argc, argv, "Bloopland idle loop", 800, 600, false);
    // The first frame and the window's arrival are not idling.
    for (int i = 0; i < 30; ++i) {
        app.runIteration();
    }

    using Clock = std::chrono::steady_clock;
    const double cpuStart = cpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    long iterations = 0;
    double wall = 0.0;
    while (wall < seconds) {
        app.runIteration();
        ++iterations;
        wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double percent = 100.0 * cpu / wall;
    std::printf("idle loop: %.2f%% of a core over %.1f s, %ld iterations (%.1f ms each); "
                "goal: under %.0f%% -- %s\n",
                percent, wall, iterations, 1000.0 * wall / static_cast<double>(iterations),
                kGoalPercent, percent < kGoalPercent ? "met" : "MISSED");
    return 0;
}
