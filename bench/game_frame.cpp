// What one busy frame of the game screen costs: the stepped window harness at
// 800 x 600, a Custom 17 x 14 board full in every row, the aimer on, and about
// 20 falling pieces, 10 clear puffs and 5 firework bursts kept alive through
// the game's own effect calls, the board itself untouched. The frames are
// drawn as the game asks for them (what changed, in boxes, over the board's
// kept picture); then, for comparison, as whole redraws every pass. Over the
// measured frames it prints median, p95 and maximum of the process's CPU time
// per frame (every thread, the software rasterizer's included; the X server's
// falls outside) and of wall time, the pixels repainted, where the main
// thread's time goes (the updates with the frame sketch, the draw handlers
// filling the queue, and the present with its GL calls and copy or swap), and
// our own share, drawn again over a driver that does nothing.
//
// With --spider the game is a Spider one (the board full but for the row the
// spider sits in) with the spider's web out at its aimed cell and a swap
// always in flight: the taken piece and the spider moving, never arriving.
//
// The yardstick, measured in the same run: a frame that draws one textured
// quad over the whole window and nothing else.
//
// Goals: a busy frame's median CPU at most 3 x the yardstick's median, its p95
// at most 1.5 x its median; our own share -- the frame sketch, the layers and
// the queue -- under 1 ms.
//
//   xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" build/bin/game_frame
//       [--frames N] [--warmup N] [--falling N] [--puffs N] [--fireworks N] [--shot PATH]
//       [--spider]

#include "app/Application.h"
#include "app/DrawHandler.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "bench/MemoryReport.h"
#include "bench/QueueSurvey.h"
#include "core/Color.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "game/Board.h"
#include "game/BoardCell.h"
#include "game/BoardRow.h"
#include "game/Difficulty.h"
#include "game/FireworkLauncher.h"
#include "game/Game.h"
#include "game/OffboardBloopDesc.h"
#include "game/Spider.h"
#include "gameview/BoardView.h"
#include "gameview/GameView.h"
#include "gameview/GameplayState.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "graphics/FrameSketch.h"
#include "graphics/GLGraphics.h"
#include "graphics/Image.h"
#include "graphics/NullRenderDriver.h"
#include "graphics/RenderDriver.h"
#include "settings/Preferences.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/harness/WindowHarness.h"

#include <SDL.h>

#include <GL/gl.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kGoalMedianOfQuad = 3.0;
constexpr double kGoalP95OfMedian = 1.5;
constexpr double kGoalOwnMs = 1.0;

constexpr int kRows = 14;
constexpr int kColumns = 17;

int64_t nanoseconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t threadCpu() {
    return nanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

// Main-thread CPU clock readings taken inside one pass of the loop.
struct PassMarks {
    int64_t drawStart = 0;
    int64_t drawEnd = 0;
    int64_t swapStart = 0;
    int64_t swapEnd = 0;
    int draws = 0;
    int swaps = 0;
};

PassMarks g_marks;

} // namespace

// The renderer's buffer swap, seen from outside: this program's definition
// stands in front of SDL's, notes the main thread's clock on either side and
// calls SDL's own, found behind it.
extern "C" void SDLCALL SDL_GL_SwapBuffers(void) {
    using Swap = void (*)();
    static Swap real = [] {
        Swap found = nullptr;
        void* symbol = dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
        static_assert(sizeof(found) == sizeof(symbol), "function and data pointers differ");
        std::memcpy(&found, &symbol, sizeof(found));
        return found;
    }();
    g_marks.swapStart = threadCpu();
    if (real != nullptr) {
        real();
    }
    g_marks.swapEnd = threadCpu();
    ++g_marks.swaps;
}

namespace {

// Draws nothing; notes when the draw pass on the application's renderer
// reaches it (the frame sketch's pass before it is not the frame). The newest
// handler is drawn first and the oldest last (nothing on the game screen
// covers the whole picture), so a pair of them brackets every other handler's
// drawing.
class DrawMark : public DrawHandler {
public:
    explicit DrawMark(bool first) : m_first(first) {}
    bool draw(Application* app, Graphics* graphics) override {
        if (graphics != app->getGraphics()) {
            return false;
        }
        if (m_first) {
            g_marks.drawStart = threadCpu();
            ++g_marks.draws;
        } else {
            g_marks.drawEnd = threadCpu();
        }
        return false;
    }

private:
    bool m_first;
};

// The yardstick: one textured quad over the whole window, covering
// everything behind it. The handlers behind it are never reached, so it ends
// the draw pass's marks itself.
class WindowQuad : public DrawHandler {
public:
    explicit WindowQuad(Image* image) : m_image(image) {}
    bool draw(Application* app, Graphics* graphics) override {
        graphics->drawImageScaled(m_image, Vector3(0.0f, 0.0f, 0.0f),
                                  Vector3(static_cast<float>(graphics->getLogicalWidth()),
                                          static_cast<float>(graphics->getLogicalHeight()), 0.0f),
                                  0, kWhite);
        if (graphics == app->getGraphics()) {
            g_marks.drawEnd = threadCpu();
        }
        return true;
    }

private:
    Image* m_image;
};

// Keeps the effects alive through the game's own calls: drops and clears of
// pieces standing on the board (the board is left as it is) and one-burst
// firework launchers. At most one of each kind starts a pass, so their ends
// spread out and the counts stay level.
struct EffectCounts {
    size_t falling = 20;
    size_t puffs = 10;
    size_t fireworks = 5;
};

class EffectKeeper {
public:
    EffectKeeper(Game* game, ParticleEffects* effects, Application* app, const EffectCounts& counts)
        : m_game(game), m_effects(effects), m_app(app), m_counts(counts) {}

    void topUp() {
        prune();
        if (m_stopped) {
            return;
        }
        if (m_drops.size() < m_counts.falling) {
            const BoardCell* cell = pickCell();
            m_game->spawnDrop(cell->desc, Vector3(cell->x, cell->y, cell->z));
            m_drops.push_back(m_game->getOffboardPieces().back());
        }
        if (m_puffs.size() < m_counts.puffs) {
            const BoardCell* cell = pickCell();
            const size_t before = m_effects->getSystems().size();
            m_game->spawnTransport(cell->desc, Vector3(cell->x, cell->y, cell->z));
            if (m_effects->getSystems().size() > before) {
                m_puffs.push_back(m_effects->getSystems().back());
            }
        }
        if (m_fireworks.size() + m_launchers.size() < m_counts.fireworks) {
            // One burst over one millisecond: it goes off in the launcher's
            // first pass and the launcher leaves.
            const RefPtr<FireworkLauncher> launcher =
                RefPtr<FireworkLauncher>::adopt(new FireworkLauncher(m_game, 1, 1));
            m_app->addUpdateHandler(launcher.get());
            m_launchers.push_back(launcher);
            ++m_launched;
        }
    }

    // After a pass: the bursts the launchers set off are the systems the
    // effects hold that are not our puffs.
    void collect() {
        for (const RefPtr<ParticleSystem>& system : m_effects->getSystems()) {
            if (!holds(m_puffs, system) && !holds(m_fireworks, system) && !system->isDone()) {
                m_fireworks.push_back(system);
            }
        }
        prune();
    }

    void stop() { m_stopped = true; }
    bool finished() const {
        return m_drops.empty() && m_puffs.empty() && m_fireworks.empty() && m_launchers.empty();
    }

    size_t drops() const { return m_drops.size(); }
    size_t puffs() const { return m_puffs.size(); }
    size_t fireworks() const { return m_fireworks.size(); }
    size_t particles() const {
        size_t n = 0;
        for (const RefPtr<ParticleSystem>& system : m_effects->getSystems()) {
            n += system->getLiveCount();
        }
        return n;
    }
    int launched() const { return m_launched; }

private:
    static bool holds(const std::vector<RefPtr<ParticleSystem>>& list,
                      const RefPtr<ParticleSystem>& system) {
        return std::any_of(list.begin(), list.end(), [&system](const RefPtr<ParticleSystem>& s) {
            return s.get() == system.get();
        });
    }

    void prune() {
        const auto& offboard = m_game->getOffboardPieces();
        m_drops.erase(std::remove_if(m_drops.begin(), m_drops.end(),
                                     [&offboard](const RefPtr<OffboardBloopDesc>& piece) {
                                         return std::none_of(
                                             offboard.begin(), offboard.end(),
                                             [&piece](const RefPtr<OffboardBloopDesc>& p) {
                                                 return p.get() == piece.get();
                                             });
                                     }),
                      m_drops.end());
        const auto done = [](const RefPtr<ParticleSystem>& s) { return s->isDone(); };
        m_puffs.erase(std::remove_if(m_puffs.begin(), m_puffs.end(), done), m_puffs.end());
        m_fireworks.erase(std::remove_if(m_fireworks.begin(), m_fireworks.end(), done),
                          m_fireworks.end());
        m_launchers.erase(
            std::remove_if(m_launchers.begin(), m_launchers.end(),
                           [](const RefPtr<FireworkLauncher>& l) { return !l->isAttached(); }),
            m_launchers.end());
    }

    const BoardCell* pickCell() {
        Board* board = m_game->getBoard();
        for (;;) {
            const int row = static_cast<int>(m_pick() % static_cast<uint32_t>(board->getRows()));
            const BoardRow* cells = board->rowAt(row);
            const int col = static_cast<int>(m_pick() % static_cast<uint32_t>(cells->size()));
            const BoardCell* cell = cells->cellAt(col);
            if (cell->isOccupied()) {
                return cell;
            }
        }
    }

    Game* m_game;
    ParticleEffects* m_effects;
    Application* m_app;
    EffectCounts m_counts;
    std::mt19937 m_pick{20061};
    std::vector<RefPtr<OffboardBloopDesc>> m_drops;
    std::vector<RefPtr<ParticleSystem>> m_puffs;
    std::vector<RefPtr<ParticleSystem>> m_fireworks;
    std::vector<RefPtr<FireworkLauncher>> m_launchers;
    bool m_stopped = false;
    int m_launched = 0;
};

// Draws the game screen's handlers once more as the loop does for a changed
// redraw, with no GL work anywhere: first on a frame sketch, compared with the
// sketch of the frame before, then into a renderer over the null driver (the
// newest first, each in its own slice of depth). The sketch's time, the time
// to fill the queue (our layers) and the time of present() (our queue walk)
// are our own share of a frame.
class QueueReplay {
public:
    QueueReplay(Application* app, int width, int height)
        : m_app(app), m_graphics(String(""), width, height, false, &m_driver, nullptr),
          m_sketches{FrameSketch(width, height), FrameSketch(width, height)} {}

    void run(const std::vector<DrawHandler*>& handlers) {
        const int64_t ts = threadCpu();
        FrameSketch& now = m_sketches[m_now];
        now.begin(m_graphics.getWindowWidth(), m_graphics.getWindowHeight());
        drawHandlers(handlers, now);
        now.end();
        FrameSketch::compare(now, m_sketches[1 - m_now], m_changes);
        m_now = 1 - m_now;
        const int64_t t0 = threadCpu();
        m_graphics.clear();
        drawHandlers(handlers, m_graphics);
        const int64_t t1 = threadCpu();
        m_graphics.present();
        const int64_t t2 = threadCpu();
        m_sketch.push_back(t0 - ts);
        m_fill.push_back(t1 - t0);
        m_walk.push_back(t2 - t1);
        m_total.push_back(t2 - ts);
    }

    size_t queued() const { return m_graphics.getQueuedCommands().size(); }
    const std::vector<int64_t>& sketch() const { return m_sketch; }
    const std::vector<int64_t>& fill() const { return m_fill; }
    const std::vector<int64_t>& walk() const { return m_walk; }
    const std::vector<int64_t>& total() const { return m_total; }

private:
    void drawHandlers(const std::vector<DrawHandler*>& handlers, GLGraphics& graphics) {
        const float n = static_cast<float>(handlers.size());
        graphics.pushMatrix();
        for (size_t i = 0; i < handlers.size(); ++i) {
            graphics.loadIdentity();
            graphics.translate(Vector3(0.0f, 0.0f, -static_cast<float>(i) / n));
            graphics.scale(Vector3(1.0f, 1.0f, 1.0f / n));
            if (handlers[i]->draw(m_app, &graphics)) {
                break;
            }
        }
        graphics.popMatrix();
    }

    Application* m_app;
    NullRenderDriver m_driver;
    GLGraphics m_graphics;
    FrameSketch m_sketches[2];
    int m_now = 0;
    SketchChanges m_changes;
    std::vector<int64_t> m_sketch;
    std::vector<int64_t> m_fill;
    std::vector<int64_t> m_walk;
    std::vector<int64_t> m_total;
};

// Pieces standing on the board, and the rows filled to the last cell.
std::pair<int, int> boardFill(const Board* board) {
    int pieces = 0;
    int fullRows = 0;
    for (int row = 0; row < board->getRows(); ++row) {
        const BoardRow* cells = board->rowAt(row);
        int inRow = 0;
        for (int col = 0; col < cells->size(); ++col) {
            inRow += cells->cellAt(col)->isOccupied() ? 1 : 0;
        }
        pieces += inRow;
        fullRows += (cells->size() > 0 && inRow == cells->size()) ? 1 : 0;
    }
    return std::make_pair(pieces, fullRows);
}

struct Figures {
    double median = 0.0;
    double p95 = 0.0;
    double max = 0.0;
    double mean = 0.0;
};

// Nearest rank, in milliseconds from nanoseconds.
Figures figures(std::vector<int64_t> samples) {
    Figures f;
    if (samples.empty()) {
        return f;
    }
    std::sort(samples.begin(), samples.end());
    const auto rank = [&samples](double p) {
        const size_t n = samples.size();
        size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
        k = std::min(std::max<size_t>(k, 1), n);
        return static_cast<double>(samples[k - 1]) / 1e6;
    };
    f.median = rank(0.5);
    f.p95 = rank(0.95);
    f.max = static_cast<double>(samples.back()) / 1e6;
    double sum = 0.0;
    for (const int64_t s : samples) {
        sum += static_cast<double>(s);
    }
    f.mean = sum / static_cast<double>(samples.size()) / 1e6;
    return f;
}

void printRow(const char* label, const Figures& f) {
    std::printf("  %-44s %7.3f %7.3f %7.3f %7.3f\n", label, f.median, f.p95, f.max, f.mean);
}

struct Options {
    int frames = 600;
    int warmup = 120;
    EffectCounts effects;
    std::string shot;
    bool spider = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && hasValue) {
            options.warmup = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--falling" && hasValue) {
            options.effects.falling = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--puffs" && hasValue) {
            options.effects.puffs = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--fireworks" && hasValue) {
            options.effects.fireworks = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--shot" && hasValue) {
            options.shot = argv[++i];
        } else if (arg == "--spider") {
            options.spider = true;
        } else {
            return false;
        }
    }
    return true;
}

// The game to measure on: a Custom board full from the first row to the last.
WindowHarnessOptions harnessOptions(bool spider) {
    WindowHarnessOptions options;
    GameParams& params = options.params;
    params.difficulty = Difficulties::kCustom;
    params.customRows = kRows;
    params.customColumns = kColumns;
    params.customStartingRows = kRows;
    params.customSkulls = 0;
    params.customDangerSteps = 8;
    if (spider) {
        // The spider sits in the first column of the last row.
        params.players = 1;
        params.mode = 4;
        params.customStartingRows = kRows - 1;
    }
    return options;
}

// One phase of frames: as the game asks for them, or whole every pass.
struct Phase {
    std::vector<int64_t> cpu;
    std::vector<int64_t> wall;
    std::vector<int64_t> mainThread;
    std::vector<int64_t> beforeDraw;
    std::vector<int64_t> layers;
    std::vector<int64_t> present;
    std::vector<int64_t> others;
    std::vector<int64_t> repainted;
    int cut = 0;
    int undrawn = 0;
};

// The effects live in the replayed frames, summed for their means.
struct LiveSums {
    double drops = 0.0;
    double puffs = 0.0;
    double fireworks = 0.0;
    double particles = 0.0;
};

// Steps the harness through the warm-up and the measured frames of a phase,
// noting each measured frame's clocks and, in the replayed phase, the live
// effects and the replay's own share.
class PhaseRunner {
public:
    PhaseRunner(WindowHarness& harness, EffectKeeper& keeper, QueueReplay& replay, Spider* spider,
                const Options& options)
        : m_harness(harness), m_app(harness.app()), m_keeper(keeper), m_replay(replay),
          m_spider(spider), m_options(options),
          // The game screen's handlers in the loop's order: the board over the HUD.
          m_screenHandlers{harness.screen().getBoardView(), harness.screen().getGameView()},
          m_gl(dynamic_cast<GLGraphics*>(harness.app().getGraphics())) {}

    // effects: the keeper keeps the effects alive (off for the yardstick, which shows none).
    void run(Phase& phase, bool whole, bool replayed, bool effects) {
        const int total = m_options.warmup + m_options.frames;
        for (int frame = 0; frame < total; ++frame) {
            if (effects) {
                m_keeper.topUp();
            }
            if (m_spider != nullptr) {
                // The web full out and the swap on its way, held short of its end.
                m_spider->setFrame(2);
                m_spider->setProgress(static_cast<float>(frame % 100) / 100.0f);
            }
            if (whole) {
                m_app.requestRedraw();
            }
            g_marks = PassMarks();
            const int64_t p0 = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
            const int64_t w0 = nanoseconds(CLOCK_MONOTONIC);
            const int64_t t0 = threadCpu();
            m_harness.step();
            const int64_t t1 = threadCpu();
            const int64_t w1 = nanoseconds(CLOCK_MONOTONIC);
            const int64_t p1 = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
            m_keeper.collect();
            if (frame < m_options.warmup) {
                continue;
            }
            if (g_marks.draws != 1 || g_marks.drawEnd == 0) {
                ++phase.undrawn;
                continue;
            }
            phase.cpu.push_back(p1 - p0);
            phase.wall.push_back(w1 - w0);
            phase.mainThread.push_back(t1 - t0);
            phase.beforeDraw.push_back(g_marks.drawStart - t0);
            phase.layers.push_back(g_marks.drawEnd - g_marks.drawStart);
            phase.present.push_back(t1 - g_marks.drawEnd);
            phase.others.push_back((p1 - p0) - (t1 - t0));
            phase.repainted.push_back(m_gl != nullptr ? m_gl->getLastFramePixels() : 0);
            phase.cut += m_gl != nullptr && m_gl->wasLastFrameCut() ? 1 : 0;
            if (replayed) {
                m_live.drops += static_cast<double>(m_keeper.drops());
                m_live.puffs += static_cast<double>(m_keeper.puffs());
                m_live.fireworks += static_cast<double>(m_keeper.fireworks());
                m_live.particles += static_cast<double>(m_keeper.particles());
                m_replay.run(m_screenHandlers);
            }
        }
    }

    GLGraphics* gl() const { return m_gl; }
    const LiveSums& live() const { return m_live; }

private:
    WindowHarness& m_harness;
    SDLApplication& m_app;
    EffectKeeper& m_keeper;
    QueueReplay& m_replay;
    Spider* m_spider;
    const Options& m_options;
    const std::vector<DrawHandler*> m_screenHandlers;
    GLGraphics* m_gl;
    LiveSums m_live;
};

// The yardstick: one textured quad over the whole window, every pass a whole
// frame. A theme without the board's backdrop has no quad to draw, and the
// phase stays empty.
Phase runYardstick(SDLApplication& app, PhaseRunner& runner) {
    Phase quadFrames;
    Theme* theme = app.getTheme();
    Image* backdrop = themeImage(theme, kImageBoardBackdrop);
    if (backdrop != nullptr) {
        const RefPtr<WindowQuad> cover = RefPtr<WindowQuad>::adopt(new WindowQuad(backdrop));
        const RefPtr<DrawMark> quadFirst = RefPtr<DrawMark>::adopt(new DrawMark(true));
        // Drawn first: the start mark, then the quad, which covers all the rest.
        app.addDrawHandler(cover.get());
        app.addDrawHandler(quadFirst.get());
        runner.run(quadFrames, true, false, false);
        app.removeDrawHandler(quadFirst.get());
        app.removeDrawHandler(cover.get());
    }
    return quadFrames;
}

// What was measured on: the window, the board before and whether the effects
// left it alone, the renderer and its threads.
void printScene(const QueueSurvey& queue, const Board* board, const std::pair<int, int>& fillBefore,
                bool aimerShown, bool untouched, bool spider, RenderDriver* driver) {
    std::printf("game_frame: %d x %d window, Custom %d x %d board, %d pieces, %d of %d rows "
                "full, aimer %s; board %s by the effects%s\n",
                queue.width, queue.height, kColumns, kRows, fillBefore.first, fillBefore.second,
                board->getRows(), aimerShown ? "on" : "OFF", untouched ? "untouched" : "CHANGED",
                spider ? "; Spider: the web out and a swap in flight" : "");
    // Only the OpenGL driver has a GL renderer to name.
    const bool gl = std::strcmp(driver->rendererName(), "gl") == 0;
    const GLubyte* renderer = gl ? glGetString(GL_RENDERER) : nullptr;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("  renderer: %s (%s), LP_NUM_THREADS=%s\n", driver->rendererName(),
                renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "pixman",
                threads != nullptr ? threads : "(unset)");
}

// What a frame carried: the effects live, and what a whole frame's quads fill.
void printLoad(const LiveSums& live, const Phase& asked, const QueueSurvey& queue) {
    const double n = static_cast<double>(std::max<size_t>(asked.cpu.size(), 1));
    std::printf("  live a frame (mean): %.1f falling pieces, %.1f clear puffs, %.1f firework "
                "bursts, %.0f particles\n",
                live.drops / n, live.puffs / n, live.fireworks / n, live.particles / n);
    const double window = queue.window();
    std::printf("  a whole frame: %zu quads filling %.0f pixels, %.1f times the window; largest "
                "by texture:",
                queue.quads, queue.filled, queue.filled / window);
    for (size_t i = 0; i < queue.byTexture.size() && i < 6; ++i) {
        std::printf(" #%u %.2f", queue.byTexture[i].second, queue.byTexture[i].first / window);
    }
    std::printf("\n");
}

void printPhase(const char* title, const Phase& phase) {
    std::printf("  %s\n", title);
    printRow("process CPU, all threads", figures(phase.cpu));
    printRow("wall time", figures(phase.wall));
    printRow("main thread CPU", figures(phase.mainThread));
    printRow("  updates, events and the frame sketch", figures(phase.beforeDraw));
    printRow("  layers filling the queue (draw handlers)", figures(phase.layers));
    printRow("  present: GL calls and the copy or swap", figures(phase.present));
    printRow("other threads CPU (rasterizer, mixer)", figures(phase.others));
}

// The frames as the game asks for them: how many were drawn in boxes, and
// how much of the window they repainted.
void printRepainted(const Phase& asked, double window) {
    double pixels = 0.0;
    for (const int64_t p : asked.repainted) {
        pixels += static_cast<double>(p);
    }
    std::printf("    %d of %zu drawn in boxes; %.0f pixels repainted a frame (mean), %.2f "
                "of the window\n",
                asked.cut, asked.cpu.size(),
                pixels / static_cast<double>(std::max<size_t>(asked.repainted.size(), 1)),
                pixels / static_cast<double>(std::max<size_t>(asked.repainted.size(), 1)) / window);
}

void printPhases(const Phase& asked, const Phase& wholeFrames, const Phase& quadFrames, int warmup,
                 double window) {
    std::printf("  %zu + %zu + %zu frames measured, each phase after %d of warm-up%s\n",
                asked.cpu.size(), wholeFrames.cpu.size(), quadFrames.cpu.size(), warmup,
                asked.undrawn + wholeFrames.undrawn + quadFrames.undrawn > 0
                    ? " (passes that drew nothing left out)"
                    : "");
    std::printf("  %-44s %7s %7s %7s %7s\n", "ms per frame", "median", "p95", "max", "mean");
    printPhase("busy frames as the game asks for them (what changed, in boxes):", asked);
    printRepainted(asked, window);
    printPhase("the same, every pass a whole frame:", wholeFrames);
    printPhase("the yardstick: one textured quad over the whole window:", quadFrames);
}

void printReplay(const QueueReplay& replay, const Figures& own) {
    std::printf("  the busy frames drawn again over a driver that does nothing (%zu quads):\n",
                replay.queued());
    printRow("  the frame sketch, compared with the last", figures(replay.sketch()));
    printRow("  layers filling the queue", figures(replay.fill()));
    printRow("  queue walk (present)", figures(replay.walk()));
    printRow("our share: sketch, layers and queue", own);
}

void printGoals(const Figures& busy, const Figures& yardstick, const Figures& own) {
    const bool medianMet =
        yardstick.median > 0.0 && busy.median <= kGoalMedianOfQuad * yardstick.median;
    const bool p95Met = busy.p95 <= kGoalP95OfMedian * busy.median;
    const bool ownMet = own.median < kGoalOwnMs;
    std::printf("goal: busy frame CPU median at most %.0f x the one-quad frame's -- %s (%.2f ms, "
                "%.2f x of %.2f ms)\n",
                kGoalMedianOfQuad, medianMet ? "met" : "MISSED", busy.median,
                yardstick.median > 0.0 ? busy.median / yardstick.median : 0.0, yardstick.median);
    std::printf("goal: busy frame CPU p95 at most %.1f x its median -- %s (%.2f ms, %.2f x)\n",
                kGoalP95OfMedian, p95Met ? "met" : "MISSED", busy.p95,
                busy.median > 0.0 ? busy.p95 / busy.median : 0.0);
    std::printf("goal: our share under %.0f ms -- %s (median %.3f, p95 %.3f)\n", kGoalOwnMs,
                ownMet ? "met" : "MISSED", own.median, own.p95);
}

// The screenshot, if asked for, with the effects topped up once more; then
// every effect ends before the game goes: a launcher keeps a plain pointer
// to it.
void finishEffects(WindowHarness& harness, EffectKeeper& keeper, const std::string& shot) {
    if (!shot.empty()) {
        keeper.topUp();
        if (harness.grabFrame().writePng(shot)) {
            std::printf("screenshot %s\n", shot.c_str());
        }
    }
    keeper.stop();
    harness.runUntil(
        [&keeper] {
            keeper.collect();
            return keeper.finished();
        },
        5000);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: game_frame [--frames N] [--warmup N] [--falling N] "
                             "[--puffs N] [--fireworks N] [--shot PATH] [--spider]\n");
        return 2;
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "game_frame needs a display (try xvfb-run)\n");
        return 1;
    }

    WindowHarness harness(harnessOptions(options.spider));
    SDLApplication& app = harness.app();
    if (Preferences* prefs = app.getPreferences()) {
        // Above Child the aimer shows only when asked for at every difficulty.
        prefs->setValue(kPrefAimerAlways, 1);
    }
    // Older than every handler of the game screen: drawn last.
    const RefPtr<DrawMark> last = RefPtr<DrawMark>::adopt(new DrawMark(false));
    app.addDrawHandler(last.get());
    if (!harness.waitReady(20000)) {
        std::fprintf(stderr, "game_frame: the game never became ready\n");
        return 1;
    }
    Game* game = harness.game();
    Spider* spider = harness.screen().getSpider();
    if (spider != nullptr) {
        spider->move(Spider::kUp);
        if (!spider->startCarry()) {
            std::fprintf(stderr, "game_frame: the spider could not start a swap\n");
            return 1;
        }
    }
    // Newer than every handler of the game screen: drawn first.
    const RefPtr<DrawMark> first = RefPtr<DrawMark>::adopt(new DrawMark(true));
    app.addDrawHandler(first.get());

    const Board* board = game->getBoard();
    const std::pair<int, int> fillBefore = boardFill(board);
    const bool aimerShown =
        harness.screen().getBoardView()->isLayerVisible(GameplayState::kAimerSlot);

    EffectKeeper keeper(game, harness.screen().getEffects(), &app, options.effects);
    QueueReplay replay(&app, 800, 600);
    PhaseRunner runner(harness, keeper, replay, spider, options);
    Phase asked;
    runner.run(asked, false, true, true);
    Phase wholeFrames;
    runner.run(wholeFrames, true, false, true);
    // The queue of the last (whole) frame stays until the next one clears it.
    const QueueSurvey queue = surveyQueue(runner.gl());
    const Phase quadFrames = runYardstick(app, runner);

    const bool untouched = boardFill(board) == fillBefore && !game->isEnded();
    printScene(queue, board, fillBefore, aimerShown, untouched, spider != nullptr,
               runner.gl()->getDriver());
    printLoad(runner.live(), asked, queue);
    printPhases(asked, wholeFrames, quadFrames, options.warmup, queue.window());
    const Figures own = figures(replay.total());
    printReplay(replay, own);
    printGoals(figures(asked.cpu), figures(quadFrames.cpu), own);
    if (keeper.launched() > 0 && runner.live().fireworks == 0.0) {
        std::printf("note: no firework went off (the theme lacks the spark image or a bang)\n");
    }
    printMemoryReport(app);
    finishEffects(harness, keeper, options.shot);
    app.removeDrawHandler(first.get());
    app.removeDrawHandler(last.get());
    std::fflush(stdout);
    return 0;
}
