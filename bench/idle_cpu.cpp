// What the game screen costs while nobody touches it and while the player
// aims, on the real clock: a Child game after its fade-in, measured as CPU
// time (every thread) per second of wall time, as draw passes and as frames
// shown in the window, for a while (10 s unless given) each:
//   - paused: the loop draws only when asked; a paused game carries the
//     play-time countdown, which asks once a second for its corner alone:
//     without a limit that corner is empty and nothing is shown, with a
//     five-minute limit (the second paused run) one frame a second shows no
//     more than the countdown's box;
//   - running, untouched: only the 100 ms pacer (the aimer's pulse) and the
//     faces change, and only their boxes are drawn;
//   - aiming: the pointer moved through the X server every 16 ms, sweeping
//     the cannon to and fro, as a person's mouse would.
// Then where the anonymous memory goes.
//
// Run plainly it runs itself twice: with no audio device
// (ALSOFT_DRIVERS=bogus, the silent player), where the goals apply, and on
// the audio library's null device (ALSOFT_DRIVERS=null), whose mixer thread
// shows as its own share. Each run lists its busiest threads.
//
// Goals (silent player): paused under 1 % of one core, at most one draw pass
// a second, no frame shown without a limit and with one no frame larger than
// the countdown's box;
// running untouched at most 4 %; aiming at most 10 %. With --before (this
// benchmark built from the tree before the game screen drew only what
// changed, in a build folder of its own) each set-up runs that build too, and
// the peak of anonymous resident memory (RssAnon, looked at every 20 ms from
// outside) must be at most half of that build's.
//
//   xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" build/bin/idle_cpu
//       [--seconds S] [--shot PATH] [--one] [--before OTHER/bin/idle_cpu]

#include "app/DrawHandler.h"
#include "bench/MemoryReport.h"
#include "bench/PointerMotion.h"
#include "bench/PresentCounter.h"
#include "core/RefPtr.h"
#include "game/Game.h"
#include "gameview/GameplayState.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/TimerDisplay.h"
#include "graphics/GLGraphics.h"
#include "shell/SDLApplication.h"
#include "sound/ALSoundPlayer.h"
#include "tests/gameview/harness/WindowHarness.h"

#include <SDL.h>

#include <dirent.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double kGoalPausedPercent = 1.0;
constexpr double kGoalRunningPercent = 4.0;
constexpr double kGoalAimingPercent = 10.0;
// The peak of anonymous resident memory, as a share of the build before's.
constexpr double kGoalAnonOfBefore = 0.5;
// The aiming sweep: this many pixels a move, every 16 ms, so many moves one way and then back.
constexpr int kAimStep = 3;
constexpr int kAimSweep = 60;
constexpr uint32_t kAimIntervalMs = 16;

int64_t nanoseconds(clockid_t clock) {
    timespec ts;
    if (clock_gettime(clock, &ts) != 0) {
        return -1;
    }
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Linux gives every thread a CPU clock named after its id.
clockid_t threadClock(pid_t tid) {
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
}

std::string threadName(const std::string& tid) {
    std::string name = "?";
    if (FILE* f = std::fopen(("/proc/self/task/" + tid + "/comm").c_str(), "r")) {
        char buffer[64] = {0};
        if (std::fgets(buffer, sizeof(buffer), f) != nullptr) {
            name = buffer;
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
                name.pop_back();
            }
        }
        std::fclose(f);
    }
    return name;
}

// CPU time of each live thread of this process, by thread id.
std::map<pid_t, std::pair<std::string, int64_t>> threadTimes() {
    std::map<pid_t, std::pair<std::string, int64_t>> times;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) {
        return times;
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
        const int64_t ns = nanoseconds(threadClock(tid));
        if (ns >= 0) {
            times[tid] = std::make_pair(threadName(entry->d_name), ns);
        }
    }
    closedir(dir);
    return times;
}

struct Measure {
    double wall = 0.0;
    double percent = 0.0;
    // Draw passes; frames that reached the window, and the largest of them.
    long presents = 0;
    long shown = 0;
    int widest = 0;
    int tallest = 0;
    long passes = 0;
    // Window pixels repainted, summed over the presents.
    double pixels = 0.0;
    // Threads by name with their share of one core, busiest first.
    std::vector<std::pair<std::string, double>> threads;
};

// beforePass, when given, runs before every pass of the loop.
Measure measure(WindowHarness& harness, const PresentCounter& counter, double seconds,
                const std::function<void()>& beforePass = nullptr) {
    using Clock = std::chrono::steady_clock;
    const auto threadsBefore = threadTimes();
    const long presentsBefore = counter.count();
    const int64_t cpuStart = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point wallStart = Clock::now();
    auto* graphics = dynamic_cast<GLGraphics*>(harness.app().getGraphics());
    const uint64_t shownBefore = graphics != nullptr ? graphics->getShownFrameCount() : 0;
    uint64_t shownSeen = shownBefore;
    Measure m;
    while (m.wall < seconds) {
        if (beforePass) {
            beforePass();
        }
        const long before = counter.count();
        harness.step();
        ++m.passes;
        if (counter.count() != before && graphics != nullptr) {
            m.pixels += static_cast<double>(graphics->getLastFramePixels());
        }
        if (graphics != nullptr && graphics->getShownFrameCount() != shownSeen) {
            shownSeen = graphics->getShownFrameCount();
            m.widest = std::max(m.widest, graphics->getLastShownBox().width);
            m.tallest = std::max(m.tallest, graphics->getLastShownBox().height);
        }
        m.wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    }
    const int64_t cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    m.percent = 100.0 * static_cast<double>(cpu) / 1e9 / m.wall;
    m.presents = counter.count() - presentsBefore;
    m.shown = graphics != nullptr ? static_cast<long>(shownSeen - shownBefore) : 0;

    // The main thread by its id; threads that named themselves (the
    // rasterizer's numbered workers) by their name; the unnamed rest (the
    // asset loader, the audio library's mixer) together.
    const std::string unnamed = threadName(std::to_string(getpid()));
    std::map<std::string, int64_t> byName;
    for (const auto& entry : threadTimes()) {
        const auto before = threadsBefore.find(entry.first);
        const int64_t start = before != threadsBefore.end() ? before->second.second : 0;
        std::string name = entry.second.first;
        if (entry.first == getpid()) {
            name = "main";
        } else if (name == unnamed) {
            name = "unnamed (loader, mixer)";
        } else {
            while (!name.empty() && name.back() >= '0' && name.back() <= '9') {
                name.pop_back();
            }
            while (!name.empty() && name.back() == '-') {
                name.pop_back();
            }
        }
        byName[name] += entry.second.second - start;
    }
    for (const auto& entry : byName) {
        m.threads.emplace_back(entry.first,
                               100.0 * static_cast<double>(entry.second) / 1e9 / m.wall);
    }
    std::sort(m.threads.begin(), m.threads.end(),
              [](const std::pair<std::string, double>& a, const std::pair<std::string, double>& b) {
                  return a.second > b.second;
              });
    return m;
}

void printThreads(const Measure& m) {
    if (m.presents > 0) {
        std::printf("    %.0f pixels repainted a present (mean)\n",
                    m.pixels / static_cast<double>(m.presents));
    }
    std::printf("    threads:");
    int shown = 0;
    for (const auto& thread : m.threads) {
        if (shown == 6 || (shown > 0 && thread.second < 0.01)) {
            break;
        }
        std::printf("%s %s %.2f%%", shown == 0 ? "" : ",", thread.first.c_str(), thread.second);
        ++shown;
    }
    std::printf("\n");
}

// Taps P and waits for the game to be paused (or running again) as asked, then a second more:
// the pause picture is drawn, or taken away, and whatever it started has settled.
bool pressPause(WindowHarness& harness, bool paused) {
    harness.tapKey(SDLK_p);
    const auto asked = [&harness, paused] { return harness.screen().isPaused() == paused; };
    if (!harness.runUntil(asked, 2000)) {
        std::fprintf(stderr, "idle_cpu: P did not %s the game\n", paused ? "pause" : "resume");
        return false;
    }
    harness.runFor(1000);
    return true;
}

// The stretches of one run, measured in turn over the one game, each for the same seconds and
// judged by the same goals; each prints its line and its threads.
class Stretches {
public:
    Stretches(WindowHarness& harness, const PresentCounter& counter, double seconds, bool silentRun)
        : m_harness(harness), m_counter(counter), m_seconds(seconds),
          // One draw pass a second, and the one at the start of the stretch.
          m_passLimit(static_cast<long>(seconds) + 2), m_silentRun(silentRun) {}

    // The run's lines open with its audio set-up.
    void measurePaused(const std::string& audio, const char* sound, const std::string& shot) {
        const Measure paused = measure(m_harness, m_counter, m_seconds);
        const bool pausedMet = paused.percent < kGoalPausedPercent &&
                               paused.presents <= m_passLimit && paused.shown == 0;
        std::printf("ALSOFT_DRIVERS=%s (sound %s)\n", audio.c_str(), sound);
        std::printf("  paused, no limit:  %.2f%% of a core over %.1f s, %ld draw passes, %ld "
                    "frames shown, %ld passes; goal: under %.0f%%, at most %ld draw passes, none "
                    "shown -- %s\n",
                    paused.percent, paused.wall, paused.presents, paused.shown, paused.passes,
                    kGoalPausedPercent, m_passLimit, verdict(pausedMet));
        printThreads(paused);
        if (!shot.empty() && m_harness.grabFrame().writePng(shot)) {
            // Drawn on purpose, after the measurement.
            std::printf("  screenshot of the paused game: %s\n", shot.c_str());
        }
    }

    // Five minutes: the corner shows the time left, once a second. The limit goes again after.
    void measureLimited() {
        if (PlayTimeLimit::instance() != nullptr) {
            PlayTimeLimit::instance()->setMinutes(5);
        }
        m_harness.runFor(1500);
        const TimerDisplay* timer = m_harness.screen().getTimerDisplay();
        const Rect box = timer != nullptr ? timer->nextBox() : Rect();
        // The box in window pixels (one a unit in the 800 x 600 window), and a
        // pixel for the rounding out of its edges.
        const int boxWidth = static_cast<int>(box.x2 - box.x1) + 1;
        const int boxHeight = static_cast<int>(box.y2 - box.y1) + 1;
        const Measure limited = measure(m_harness, m_counter, m_seconds);
        const bool limitMet = limited.percent < kGoalPausedPercent &&
                              limited.presents <= m_passLimit && limited.widest <= boxWidth &&
                              limited.tallest <= boxHeight;
        std::printf("  paused, 5 minutes: %.2f%% of a core over %.1f s, %ld draw passes, %ld "
                    "frames shown, largest %dx%d; goal: under %.0f%%, at most %ld draw passes, "
                    "none larger than the countdown's %dx%d -- %s\n",
                    limited.percent, limited.wall, limited.presents, limited.shown, limited.widest,
                    limited.tallest, kGoalPausedPercent, m_passLimit, boxWidth, boxHeight,
                    verdict(limitMet));
        printThreads(limited);
        if (PlayTimeLimit::instance() != nullptr) {
            PlayTimeLimit::instance()->clear();
        }
    }

    void measureRunning() {
        const Measure running = measure(m_harness, m_counter, m_seconds);
        std::printf("  running, untouched: %.2f%% of a core over %.1f s, %ld presents (%.1f a "
                    "second); goal: at most %.0f%% -- %s\n",
                    running.percent, running.wall, running.presents,
                    static_cast<double>(running.presents) / running.wall, kGoalRunningPercent,
                    verdict(running.percent <= kGoalRunningPercent));
        printThreads(running);
    }

    // The mouse as a person moves it: through the X server, every 16 ms, to and fro. False when
    // there is no connection of our own to the display to move it through.
    bool measureAiming() {
        PointerMotion pointer;
        if (!pointer.isOpen()) {
            std::fprintf(stderr, "idle_cpu: no connection of its own to the display\n");
            return false;
        }
        Game* game = m_harness.game();
        float lowest = game->getAim();
        float highest = game->getAim();
        long moves = 0;
        auto lastMove = std::chrono::steady_clock::now();
        const auto move = [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastMove < std::chrono::milliseconds(kAimIntervalMs)) {
                return;
            }
            lastMove = now;
            const bool right = (moves / kAimSweep) % 2 == 0;
            pointer.moveBy(right ? kAimStep : -kAimStep, 0);
            ++moves;
            lowest = std::min(lowest, game->getAim());
            highest = std::max(highest, game->getAim());
        };
        const Measure aiming = measure(m_harness, m_counter, m_seconds, move);
        const bool turned = highest - lowest > 0.1f && !m_harness.pausedByFocusLoss();
        std::printf("  aiming: %.2f%% of a core over %.1f s, %ld moves of %d pixels through the "
                    "X server, %ld presents (%.1f a second), the cannon swept %.2f rad; goal: at "
                    "most %.0f%% -- %s\n",
                    aiming.percent, aiming.wall, moves, kAimStep, aiming.presents,
                    static_cast<double>(aiming.presents) / aiming.wall,
                    static_cast<double>(highest - lowest), kGoalAimingPercent,
                    turned ? verdict(aiming.percent <= kGoalAimingPercent)
                           : "NOT MEASURED (the cannon did not turn)");
        printThreads(aiming);
        return true;
    }

private:
    // The goals are set for the silent player; another set-up's miss is only noted.
    const char* verdict(bool met) const {
        return met ? "met"
                   : (m_silentRun ? "MISSED" : "missed (the goal is for the silent player)");
    }

    WindowHarness& m_harness;
    const PresentCounter& m_counter;
    const double m_seconds;
    const long m_passLimit;
    const bool m_silentRun;
};

int runOne(double seconds, const std::string& shot) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const std::string audio = drivers != nullptr ? drivers : "(default)";

    WindowHarnessOptions options;
    options.realClock = true;
    WindowHarness harness(options);
    if (!harness.waitReady(20000)) {
        std::fprintf(stderr, "idle_cpu: the game never became ready\n");
        return 1;
    }
    auto* player = dynamic_cast<ALSoundPlayer*>(harness.app().getSoundPlayer());
    const char* sound = player == nullptr ? "no player" : player->isSilent() ? "silent" : "on";

    if (!pressPause(harness, true)) {
        return 1;
    }
    const RefPtr<PresentCounter> counter = RefPtr<PresentCounter>::adopt(new PresentCounter);
    harness.app().addDrawHandler(counter.get());
    // One more handler moves every other one to another depth, so the next frame differs
    // everywhere from the one before: it is drawn now, before anything is measured.
    harness.app().requestChangedRedraw();
    harness.runFor(100);

    const bool silentRun = drivers != nullptr && std::strcmp(drivers, "bogus") == 0;
    Stretches stretches(harness, *counter, seconds, silentRun);
    stretches.measurePaused(audio, sound, shot);
    stretches.measureLimited();
    if (!pressPause(harness, false)) {
        return 1;
    }
    stretches.measureRunning();
    if (!stretches.measureAiming()) {
        return 1;
    }
    printMemoryReport(harness.app());
    std::fflush(stdout);
    harness.app().removeDrawHandler(counter.get());
    return 0;
}

// The child's anonymous resident memory (RssAnon) in bytes, 0 once it is gone.
long childRssAnon(pid_t child) {
    const std::string path = "/proc/" + std::to_string(child) + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr) {
        return 0;
    }
    long bytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        long kb = 0;
        if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) {
            bytes = kb * 1024;
        }
    }
    std::fclose(status);
    return bytes;
}

// Runs program --one for that long with that audio set-up in a fresh process and waits for it,
// looking at its anonymous resident memory every 20 ms; peakAnon gets the most seen. False when
// it could not run or failed.
bool runChild(const char* program, const char* name, const char* drivers, double seconds,
              const std::string& shot, long& peakAnon) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("idle_cpu: fork");
        return false;
    }
    if (child == 0) {
        setenv("ALSOFT_DRIVERS", drivers, 1);
        const std::string secondsText = std::to_string(seconds);
        if (shot.empty()) {
            execl(program, name, "--one", "--seconds", secondsText.c_str(),
                  static_cast<char*>(nullptr));
        } else {
            execl(program, name, "--one", "--seconds", secondsText.c_str(), "--shot", shot.c_str(),
                  static_cast<char*>(nullptr));
        }
        std::perror("idle_cpu: exec");
        _exit(127);
    }
    peakAnon = 0;
    int childStatus = 0;
    for (;;) {
        const pid_t done = waitpid(child, &childStatus, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0) {
            return false;
        }
        peakAnon = std::max(peakAnon, childRssAnon(child));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0;
}

// One run per audio set-up, each in a fresh process: the audio library reads
// its driver list once, when it first starts. With before (the same benchmark
// built from the tree as it was before the game screen drew only what
// changed), each set-up runs that too, and the peaks of anonymous resident
// memory are compared.
int runBoth(const char* name, double seconds, const std::string& shot, const std::string& before) {
    int status = 0;
    bool first = true;
    // By its own path, so the threads carry the program's name.
    char self[4096] = {0};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    const char* path = length > 0 ? self : "/proc/self/exe";
    for (const char* drivers : {"bogus", "null"}) {
        // The picture is the same in both runs; the first takes it.
        const std::string runShot = first ? shot : std::string();
        first = false;
        long peak = 0;
        if (!runChild(path, name, drivers, seconds, runShot, peak)) {
            std::fprintf(stderr, "idle_cpu: the run with ALSOFT_DRIVERS=%s failed\n", drivers);
            status = 1;
            continue;
        }
        if (before.empty()) {
            std::printf("  peak RssAnon %.1f MB\n", static_cast<double>(peak) / 1048576.0);
            continue;
        }
        std::printf("  the same with the build before (%s):\n", before.c_str());
        long beforePeak = 0;
        if (!runChild(before.c_str(), name, drivers, seconds, std::string(), beforePeak) ||
            beforePeak == 0) {
            std::fprintf(stderr, "idle_cpu: the run of %s failed\n", before.c_str());
            status = 1;
            continue;
        }
        const double ratio = static_cast<double>(peak) / static_cast<double>(beforePeak);
        std::printf("  peak RssAnon %.1f MB, before %.1f MB: %.2f of it; goal: at most %.1f -- "
                    "%s\n",
                    static_cast<double>(peak) / 1048576.0,
                    static_cast<double>(beforePeak) / 1048576.0, ratio, kGoalAnonOfBefore,
                    ratio <= kGoalAnonOfBefore ? "met" : "MISSED");
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    bool one = false;
    std::string shot;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (arg == "--one") {
            one = true;
        } else if (arg == "--before" && i + 1 < argc) {
            before = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: idle_cpu [--seconds S] [--shot PATH] [--one] [--before PATH]\n");
            return 2;
        }
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "idle_cpu needs a display (try xvfb-run)\n");
        return 1;
    }
    if (one) {
        return runOne(seconds, shot);
    }
    return runBoth(argv[0], seconds, shot, before);
}
