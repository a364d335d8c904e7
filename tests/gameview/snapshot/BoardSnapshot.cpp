// The board picture in a real window: the real application at 800 x 600 on
// the built package, a stepped clock, groups loaded before drawing, and the
// back buffer read after the draw pass. Each scene checks a few probe points
// (within 3 per channel) and saves PNGs under the test output folder.
//
//   board_snapshot --scene board|cannon|fireworks --out DIR

#include "app/Application.h"
#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/BloopSet.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/BubbleActor.h"
#include "game/ClearPath.h"
#include "game/Game.h"
#include "game/GameParams.h"
#include "game/OffboardBloopDesc.h"
#include "game/RobotActor.h"
#include "gameview/AimerLayer.h"
#include "gameview/AppGameServices.h"
#include "gameview/BloopPressLayer.h"
#include "gameview/BoardView.h"
#include "gameview/DeadzoneLayer.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/OffboardBloopLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/ParticleLayer.h"
#include "gameview/PlayerWidgetLayer.h"
#include "gameview/SolidBackgroundLayer.h"
#include "gameview/effects/ParticleEffects.h"
#include "graphics/GLGraphics.h"
#include "settings/Preferences.h"
#include "shell/EventSource.h"
#include "shell/SDLApplication.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/CellProbe.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FixtureRules.h"
#include "tests/support/RecordingGameHost.h"
#include "tools/png/PngWriter.h"

#include "art_probes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exit status when DISPLAY is unset, kept apart from 0 for a clean run, 1 for failed probes and 2
// for an unknown scene name.
constexpr int kSkipped = 77;
constexpr int kGameGroup = ScreenIds::kGame;
const char* const kBlank = "Images/backgrounds/new/blank_64.png";
const char* const kColours = "Themes/default/Images/bloops_default.png";
const char* const kMagic = "Themes/default/Images/magic_default.png";
const char* const kSpider = "Themes/default/Images/spider64x64.png";

using Rgb = ProbeRgb;

// One captured window picture, four bytes a pixel with no padding between rows. An empty rgba
// means that nothing was captured; save() counts that as a failure.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    Rgb at(int x, int y) const { return ProbeFrame{rgba.data(), width, height}.at(x, y); }
};

// A failed probe or save adds one here and the scene goes on, so a single run reports every
// mismatch. main() turns the total into the exit status.
int g_failures = 0;

bool near(const Rgb& a, const Rgb& b) {
    return probeNear(a, b);
}

// Rounds down with floor instead of a plain cast, so that a point at -0.5 becomes -1 and is
// reported as outside; a cast would give 0 and quietly probe the edge pixel. A point outside the
// window counts as a failure, not as a skipped probe.
void expect(const Frame& frame, float x, float y, const Rgb& want, const std::string& what) {
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) {
        std::fprintf(stderr, "probe %s outside the window at %d,%d\n", what.c_str(), px, py);
        ++g_failures;
        return;
    }
    const Rgb got = frame.at(px, py);
    if (!near(got, want)) {
        std::fprintf(stderr, "probe %s at %d,%d: %d %d %d, want %d %d %d\n", what.c_str(), px, py,
                     got.r, got.g, got.b, want.r, want.g, want.b);
        ++g_failures;
    }
}

// Passes as soon as the pixel differs from the unwanted colour by more than the tolerance. It
// therefore proves that something else is shown there, but not what.
void expectNot(const Frame& frame, float x, float y, const Rgb& unwanted, const std::string& what) {
    const Rgb got = frame.at(static_cast<int>(x), static_cast<int>(y));
    if (near(got, unwanted)) {
        std::fprintf(stderr, "probe %s at %d,%d shows %d %d %d\n", what.c_str(),
                     static_cast<int>(x), static_cast<int>(y), got.r, got.g, got.b);
        ++g_failures;
    }
}

Rgb rgb(const ArtProbeColour& c) {
    return Rgb{c.m_r, c.m_g, c.m_b};
}

// The real application with a clock that moves only when told.
struct Window {
    // Builds the application on the test seams, then loads the theme's game group and a group of
    // its own. Both loads are waited for, so the first drawn frame does not depend on how fast the
    // loader runs.
    Window(int argc, char** argv) {
        clock.setTicks(1000);
        SDLApplication::Seams seams;
        seams.clock = &clock;
        seams.events = &events;
        seams.platform = &platform;
        seams.services = true;
        app.reset(new SDLApplication(argc, argv, "Bloopland", 800, 600, false, seams));
        AssetManager* manager = app->getAssetManager();
        manager->loadGroupAsync(app->getTheme()->getGroup(kGameGroup), nullptr);
        manager->waitForGroup(app->getTheme()->getGroup(kGameGroup));
        group.reset(new AssetGroup(manager));
        set = RefPtr<CompositeBloopSet>::adopt(new CompositeBloopSet);
        // Kinds 1 to 8, 9 to 11 and 12 each come from a sheet of their own with 8, 3 and 1
        // columns. probeKinds() relies on the same split, so a changed range here needs the same
        // change there.
        set->setKindRange(
            RefPtr<BloopSet>::adopt(new SingleImageBloopSet(manager, kColours, 8, true)).get(), 1,
            8);
        set->setKindRange(
            RefPtr<BloopSet>::adopt(new SingleImageBloopSet(manager, kMagic, 3, true)).get(), 9,
            11);
        set->setKind(
            RefPtr<BloopSet>::adopt(new SingleImageBloopSet(manager, kSpider, 1, true)).get(), 12);
        // The set is given the group before the group is loaded, and the blank background joins it
        // next. Anything added after the load below would not be covered by that wait.
        set->load(group.get());
        blankId = group->add(kBlank, false);
        manager->loadGroupAsync(group.get(), nullptr);
        manager->waitForGroup(group.get());
    }
    // The group was built on the application's asset manager, so it has to go before the
    // application does.
    ~Window() {
        group.reset();
        app.reset();
    }
    // Moves the clock on in steps of 10 ms, one loop iteration each.
    void run(uint32_t ms) {
        // Steps are whole: run(30) makes three passes, run(0) makes none, and run(25) would round
        // up to three passes and 30 ms.
        for (uint32_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            app->runIteration();
        }
    }
    // Reads back one freshly drawn frame without moving the clock, so the picture shows the moment
    // the last run() ended at. With graphics other than GLGraphics the frame comes back empty.
    Frame capture() {
        GLGraphics* gl = dynamic_cast<GLGraphics*>(app->getGraphics());
        Frame frame;
        if (gl == nullptr) {
            return frame;
        }
        // The capture is asked for before the pass that draws, and the redraw request makes that
        // pass draw even when nothing has changed. The pixels can be fetched only once the pass is
        // over.
        gl->captureNextFrame();
        app->requestRedraw();
        app->runIteration();
        gl->takeCapturedFrame(frame.rgba, frame.width, frame.height);
        return frame;
    }

    // The application gets plain pointers to these three. Being declared before it, they are built
    // earlier and destroyed later than the application that uses them.
    FakeClock clock;
    SdlEventSource events;
    FakePlatform platform;
    std::unique_ptr<SDLApplication> app;
    std::unique_ptr<AssetGroup> group;
    RefPtr<CompositeBloopSet> set;
    int blankId = 0;
};

// Prints the path on success. An empty frame is caught before the writer is called and counts as a
// failure, just as a failed write does.
bool save(const Frame& frame, const std::string& path) {
    if (frame.rgba.empty() ||
        !writePng(path.c_str(), frame.rgba.data(), frame.width, frame.height, frame.width * 4)) {
        std::fprintf(stderr, "no frame written to %s\n", path.c_str());
        ++g_failures;
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// A game on fixture rules with a board view whose layers are put together by hand. The constructor
// adds the view to the application's draw handlers and only leave() takes it off again, so every
// scene has to end its level with leave() before the Level goes out of scope.
struct Level {
    // Without a host the level's end shows only the board (no bonus tally).
    Level(Window& w, int columns, int rows, const std::vector<std::string>& picture,
          bool withHost = true)
        : services(w.app.get()), host(GameTypeKey(0, 0, 5)) {
        GameParams params;
        params.difficulty = 5;
        params.customColumns = columns;
        params.customRows = rows;
        params.customDangerSteps = 1000;
        params.seed = 17;
        // Written before the rules and the game are made, so that whatever they read of it while
        // being built is already 0.
        w.app->getPreferences()->setValue(kPrefMagicChance, 0);
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, picture));
        game.reset(new Game(&services, withHost ? &host : nullptr, rules.get(), params.seed, 0));
        // The cosmetic generator gets a fixed seed of its own, apart from params.seed, so sparks
        // and other decoration repeat from run to run. It is seeded before the effects below take
        // it.
        game->getCosmeticRandom()->seed(3);
        effects.reset(new ParticleEffects(w.app.get(), game->getCosmeticRandom()));
        game->setEffects(effects.get());
        view = RefPtr<BoardView>::adopt(new BoardView(w.app->getGraphics(), game->getBoard(), 150));
        Image* blank = w.app->getAssetManager()->getImage(w.blankId);
        view->setLayer(
            0, RefPtr<BoardViewLayer>::adopt(new ImageBackgroundLayer(blank, kWhite)).get());
        // Black at alpha 0.5 leaves half of what lies beneath: a channel of 200 becomes 100. The
        // probes' veiled colours are the blank background's channels divided by 2 for this reason,
        // so another alpha here would make them all miss. Integer division loses at most half a
        // step, well within the tolerance.
        view->setLayer(
            2, RefPtr<BoardViewLayer>::adopt(new SolidBackgroundLayer(Color(0, 0, 0, 0.5f))).get());
        view->setLayer(4, RefPtr<BoardViewLayer>::adopt(new DeadzoneLayer).get());
        // The bounds 1 and 12 are the first and last kind given to the set in Window.
        view->setLayer(
            5, RefPtr<BoardViewLayer>::adopt(new OnboardBloopLayer(w.set.get(), 1, 12)).get());
        view->setLayer(8, RefPtr<BoardViewLayer>::adopt(new BloopPressLayer).get());
        view->setLayer(
            9,
            RefPtr<BoardViewLayer>::adopt(new OffboardBloopLayer(game.get(), w.set.get())).get());
        view->setLayer(10, RefPtr<BoardViewLayer>::adopt(
                               new PlayerWidgetLayer(w.app->getTheme(), game.get(), w.set.get()))
                               .get());
        view->setLayer(11, RefPtr<BoardViewLayer>::adopt(new ParticleLayer(effects.get())).get());
        w.app->addDrawHandler(view.get());
    }
    // Fills slot 7, which the constructor leaves empty. Scenes that do not call this have no aim
    // line crossing their probe points.
    void addAimer() {
        aimer = RefPtr<AimerLayer>::adopt(new AimerLayer(game.get()));
        view->setLayer(7, aimer.get());
    }
    // Takes the level apart from the outside in. The view leaves the draw list first, so no later
    // pass can draw it half dismantled; then it lets go of the board and the layers, several of
    // which point into the game; the game and its effects go last.
    void leave(Window& w) {
        w.app->removeDrawHandler(view.get());
        view->setLayer(7, nullptr);
        aimer = nullptr;
        view->setBoard(nullptr);
        for (uint32_t slot = 0; slot < view->getSlotCount(); ++slot) {
            view->setLayer(slot, nullptr);
        }
        // The same order as the members' own destruction: the game ends its bursts while the
        // effects still exist.
        game.reset();
        effects.reset();
    }
    // Window pixel of a board point, in a window of the given width.
    float px(float boardX, float windowScale) const {
        // Goes from board units to the 800 x 600 logical screen, then to window pixels. With an
        // origin of 100 and a scale of 0.5, board x 64 is logical 132, and at a window scale of
        // 1.3 it is pixel 171.6.
        return (view->getOrigin().x + boardX * view->getScale()) * windowScale;
    }
    float py(float boardY, float windowScale) const {
        return (view->getOrigin().y + boardY * view->getScale()) * windowScale;
    }

    // The game holds pointers to the services, the host and the rules, so all three are declared
    // before it and outlive it.
    AppGameServices services;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    // Declared before the game, which ends every burst when it goes.
    std::unique_ptr<ParticleEffects> effects;
    std::unique_ptr<Game> game;
    RefPtr<BoardView> view;
    RefPtr<AimerLayer> aimer;
};

// Every kind's colour on every cell of the pattern. Kinds 9 to 12 come from
// their sheets, read at the column the texture wrap must land on.
void probeKinds(Window& w, Level& level, const Frame& frame, float windowScale,
                const std::string& tag) {
    const Rgb veiled{kArtProbeBlankBackground.m_r / 2, kArtProbeBlankBackground.m_g / 2,
                     kArtProbeBlankBackground.m_b / 2};
    // The expected colours of the magic and spider kinds are read from the package's own sheets,
    // not from constants, so they follow the art when it changes.
    PackageImage magic(w.app->getAssetManager(), kMagic);
    PackageImage spider(w.app->getAssetManager(), kSpider);
    Image* edge = w.app->getTheme()->getImage(kImageFrameEdge);
    // An edge image 19 pixels high gives an overlap of 16. Without an edge image nothing covers
    // the board's sides and the overlap is 0.
    const float overlap = edge != nullptr ? static_cast<float>(edge->getHeight()) - 3.0f : 0.0f;
    Board* board = level.game->getBoard();
    // The middle of the probe square, in the units of a 64 x 64 cell. The same spot is used in
    // every piece, which is why one colour per kind is enough.
    const int px = kArtProbePieceX + kArtProbePieceSize / 2;
    const int py = kArtProbePieceY + kArtProbePieceSize / 2;
    // Six rows, as many as allKinds() fills; both numbers have to change together.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            const BoardCell* cell = board->cellAt(r, c);
            const int kind = cell->desc.kind;
            // Empty cells have nothing to probe, and the expected colours are those of frame 0.
            // The scenes set every frame to 0 beforehand, or pieces would drop out of the check
            // here.
            if (kind == 0 || cell->desc.frame != 0) {
                continue;
            }
            // A shifted row starts half a cell to the right, so column 3 begins at 224 instead of
            // 192. The ceiling shift lowers whole rows: row 1 under a shift of 2 begins at 192.
            const float x = static_cast<float>(c) * 64.0f + (board->isRowShifted(r) ? 32.0f : 0.0f);
            const float y = static_cast<float>(r + board->getCeilingShift()) * 64.0f;
            char what[64];
            std::snprintf(what, sizeof what, "%s kind %d at %d,%d", tag.c_str(), kind, r, c);
            const float wx = level.px(x + static_cast<float>(px), windowScale);
            const float wy = level.py(y + static_cast<float>(py), windowScale);
            // The frame's edges reach over the board by their height less the margin.
            if (wx < level.px(0, windowScale) + overlap * windowScale ||
                wx > level.px(level.view->getMetrics().boardWidth, windowScale) -
                         overlap * windowScale) {
                continue;
            }
            Rgb want;
            if (kind <= 8) {
                want = rgb(kArtProbeGlossy[kind - 1]);
            } else if (kind <= 11) {
                // Kinds 9, 10, 11 show the magic sheet's columns 2, 0, 1. The magic art
                // is shaded, so the probe must be nearest to its own column's pixel.
                const int cw = magic.width() / 3;
                const Rgb got = frame.at(static_cast<int>(wx), static_cast<int>(wy));
                int best = -1;
                int bestDistance = 1 << 30;
                for (int column = 0; column < 3; ++column) {
                    // Scales the cell's 64 units to the sheet's column width: with columns 128
                    // wide, unit 20 is pixel 40 of its column. Blending over the veiled colour
                    // allows for art that is partly transparent at this spot.
                    const Rgb m = magic.over(column * cw + px * cw / 64, py * cw / 64, veiled);
                    const int d =
                        std::abs(m.r - got.r) + std::abs(m.g - got.g) + std::abs(m.b - got.b);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = column;
                    }
                }
                if (best != (kind - 1) % 3) {
                    std::fprintf(stderr, "probe %s shows magic column %d\n", what, best);
                    ++g_failures;
                }
                // Being nearest to the right column is the whole test for magic kinds; the
                // tolerance check below is for kinds whose colour is known exactly.
                continue;
            } else {
                want = spider.over(px * spider.width() / 64, py * spider.height() / 64, veiled);
            }
            expect(frame, wx, wy, want, what);
        }
    }
}

// Builds six rows in which each row starts five kinds further on: 1, 6, 11, 4, 9, 2. Even with 8
// columns the first two rows already hold all twelve kinds, 1 to 8 and then 6 to 12 and 1.
std::vector<std::string> allKinds(int columns) {
    std::vector<std::string> picture;
    for (int r = 0; r < 6; ++r) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            row += c == 0 ? "" : " ";
            row += kindSymbol(static_cast<uint8_t>((r * 5 + c) % 12 + 1));
        }
        picture.push_back(row);
    }
    return picture;
}

// Checks two levels in turn: a 17 x 14 board at two window sizes, with one piece hanging over its
// edge, and an 8 x 10 board under a lowered ceiling. The first level is left before the second is
// made, so the two views are never drawn together.
void sceneBoard(Window& w, const std::string& out) {
    const Rgb halfBlank{kArtProbeBlankBackground.m_r / 2, kArtProbeBlankBackground.m_g / 2,
                        kArtProbeBlankBackground.m_b / 2};
    {
        Level level(w, 17, 14, allKinds(17));
        // Faces off: every piece shows its first row.
        Board* board = level.game->getBoard();
        for (int r = 0; r < board->getStoredRows(); ++r) {
            for (int c = 0; c < board->getColumns(); ++c) {
                board->cellAt(r, c)->desc.frame = 0;
            }
        }
        // A piece hanging past the left edge, centred 16 units outside.
        const RefPtr<ClearPath> still = RefPtr<ClearPath>::adopt(new ClearPath);
        const RefPtr<OffboardBloopDesc> outside = RefPtr<OffboardBloopDesc>::adopt(
            new OffboardBloopDesc(BloopDesc(1, 0), still.get(), Vector3(-16, 600, 0), false, 0));
        // A 64-unit piece centred here spans -48 to 16, so it straddles the edge. The clip probe
        // at (-30, 620) falls within its uncut shape and would find the colour of kind 1 if the
        // clip were missing.
        outside->setPosition(Vector3(-16.0f, 600.0f, 0.0f));
        level.game->addOffboard(outside.get());
        w.run(30);
        for (const float windowScale : {1.0f, 1.3f}) {
            if (windowScale != 1.0f) {
                // 1040 x 780 is 800 x 600 times 1.3, so the logical layout stays as it was and
                // only the windowScale factor in px() and py() changes. The passes after it let
                // the new size take effect before the capture.
                w.app->setWindowSize(Vector3(1040, 780, 0));
                w.run(30);
            }
            const Frame frame = w.capture();
            const std::string tag = windowScale == 1.0f ? "800" : "1040";
            if (windowScale == 1.0f) {
                save(frame, out + "/board_17x14.png");
            } else {
                save(frame, out + "/board_17x14_1040.png");
            }
            probeKinds(w, level, frame, windowScale, tag);
            // The veil halves the blank background in an empty cell.
            expect(frame, level.px(32, windowScale), level.py(10 * 64 + 32, windowScale), halfBlank,
                   tag + " veil");
            // The piece outside is cut at the board's left edge.
            expectNot(frame, level.px(-30, windowScale), level.py(600 + 20, windowScale),
                      rgb(kArtProbeGlossy[0]), tag + " clip");
            // The frame is drawn outside the clip.
            const float frameLeft = level.view->getMetrics().framePosition.x * windowScale;
            expectNot(frame, frameLeft + 1.0f, level.py(300, windowScale), Rgb{0, 0, 0},
                      tag + " frame");
        }
        // The size goes back because the window is shared and the next level probes with a scale
        // of 1.
        w.app->setWindowSize(Vector3(800, 600, 0));
        w.run(30);
        level.game->removeOffboard(outside.get());
        level.leave(w);
    }
    {
        Level level(w, 8, 10, allKinds(8));
        Board* board = level.game->getBoard();
        for (int r = 0; r < board->getStoredRows(); ++r) {
            for (int c = 0; c < board->getColumns(); ++c) {
                board->cellAt(r, c)->desc.frame = 0;
            }
        }
        board->setCeilingShift(2);
        w.run(30);
        const Frame frame = w.capture();
        save(frame, out + "/board_8x10_shift2.png");
        // Every piece 128 units lower, still its own colour.
        probeKinds(w, level, frame, 1.0f, "shift2");
        // The plate ends on the pressed ceiling: the blank veiled field below it.
        expect(frame, level.px(32, 1.0f), level.py(128 + 64 * 6 + 32, 1.0f), halfBlank,
               "below the pieces");
        // Screws in the gap above the plate, below the frame's top edge.
        const float w3 = level.view->getMetrics().boardWidth / 3.0f;
        // Unit 22 lies well inside the 128-unit gap that a ceiling shift of 2 opens.
        const float gapY = level.py(22, 1.0f);
        expectNot(frame, level.px(w3, 1.0f), gapY, halfBlank, "screw at W/3");
        expectNot(frame, level.px(2 * w3, 1.0f), gapY, halfBlank, "screw at 2W/3");
        // A sixth of the width, halfway between the board's left edge and the first screw: on a
        // board 540 wide the screws are at 180 and 360 and this probe is at 90. It shows that the
        // plain veil is visible there, so the two probes above really did hit something.
        expect(frame, level.px(w3 / 2, 1.0f), gapY, halfBlank, "no screw between");
        level.leave(w);
    }
}

// The robot's pixel near the middle of its current frame, at the model's
// position; and the aim line's pulse colour over the veiled field.
void sceneCannon(Window& w, const std::string& out) {
    const Rgb veiled{kArtProbeBlankBackground.m_r / 2, kArtProbeBlankBackground.m_g / 2,
                     kArtProbeBlankBackground.m_b / 2};
    Level level(w, 17, 14, {"1 2 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3"});
    level.addAimer();
    level.game->start();
    w.run(30);
    PackageImage robotArt(w.app->getAssetManager(), "Themes/default/Images/robot.png");
    // The sheet holds seven square frames side by side, so one frame's width also serves as its
    // height.
    const int frameSide = robotArt.width() / 7;
    std::vector<Frame> frames;
    level.game->fire();
    uint32_t elapsed = 0;
    for (const uint32_t at : {0u, 100u, 300u, 600u}) {
        // The times count from the shot and must rise, since the difference is unsigned. The runs
        // last 0, 100, 200 and 300 ms; capture() adds nothing, as it leaves the clock alone.
        w.run(at - elapsed);
        elapsed = at;
        const Frame frame = w.capture();
        frames.push_back(frame);
        char tag[32];
        std::snprintf(tag, sizeof tag, "%u ms", at);

        const float wBoard = level.view->getMetrics().boardWidth;
        const Vector3& cannon = level.game->getCannonPosition();
        const RobotActor* robot = level.game->getRobot();
        const int f = robot->getFrame();
        // A spot of the frame where the art is opaque and flat, so that the
        // scaled drawing shows exactly its colour.
        bool probed = false;
        // Searches downwards from the frame's middle row and stops at the first hit. The margin of
        // 3 keeps the two-pixel surroundings inside the frame: with a side of 128 the lowest row
        // tried is 124 and the lowest neighbour 126.
        for (int dy = 0; dy < frameSide / 2 - 3 && !probed; ++dy) {
            for (int dx = -frameSide / 4; dx < frameSide / 4 && !probed; ++dx) {
                const int sx = f * frameSide + frameSide / 2 + dx;
                const int sy = frameSide / 2 + dy;
                const Rgb centre = robotArt.over(sx, sy, Rgb{0, 0, 0});
                bool flat = true;
                for (int ny = -2; ny <= 2 && flat; ++ny) {
                    for (int nx = -2; nx <= 2 && flat; ++nx) {
                        // An opaque pixel looks the same over black and over white, while a
                        // see-through one takes on the ground behind it. Comparing both with the
                        // centre over black therefore tests for opacity and for an even colour at
                        // once.
                        flat = near(robotArt.over(sx + nx, sy + ny, Rgb{0, 0, 0}), centre) &&
                               near(robotArt.over(sx + nx, sy + ny, Rgb{255, 255, 255}), centre);
                    }
                }
                if (!flat) {
                    continue;
                }
                // Turns the sheet pixel into board units at 1.2 units a pixel; the 0.5 aims at the
                // pixel's middle. Across it counts from the frame's left side, down from the
                // frame's middle: pixel 32 gives 39 units. These offsets must agree with the layer
                // that draws the robot.
                const float bx = wBoard - 179.2f + robot->getPosition().x +
                                 1.2f * (static_cast<float>(sx - f * frameSide) + 0.5f);
                const float by =
                    cannon.y - 20.0f + 1.2f * (static_cast<float>(sy - frameSide / 2) + 0.5f);
                expect(frame, level.px(bx, 1.0f), level.py(by, 1.0f), centre,
                       std::string(tag) + " robot");
                probed = true;
            }
        }
        // Without this a change of art could leave the robot unprobed and the scene would still
        // pass.
        if (!probed) {
            std::fprintf(stderr, "%s: no flat spot on the robot\n", tag);
            ++g_failures;
        }
        // The frame was drawn at the clock of the capture's own iteration.
        const Color pulse = AimerLayer::pulseColour(w.app->getTicks());
        // An even mix of the pulse and the veiled field: a pulse channel of 0.8 over a veil of 100
        // gives 102 + 50 = 152.
        const Rgb want{static_cast<int>(std::lround(pulse.r * 255.0f * 0.5f + veiled.r * 0.5f)),
                       static_cast<int>(std::lround(pulse.g * 255.0f * 0.5f + veiled.g * 0.5f)),
                       static_cast<int>(std::lround(pulse.b * 255.0f * 0.5f + veiled.b * 0.5f))};
        // The point lies 320 units straight above the cannon, so it meets the line only while the
        // aim is vertical; the scene sends no input that would turn it.
        expect(frame, level.px(cannon.x, 1.0f), level.py(cannon.y - 320.0f, 1.0f), want,
               std::string(tag) + " aim line");
    }
    Frame strip;
    const size_t fw = static_cast<size_t>(frames[0].width);
    // Four pictures side by side, one for each capture time above. All are taken to have the first
    // one's size, which holds because the window is not resized in this scene.
    strip.width = frames[0].width * 4;
    strip.height = frames[0].height;
    strip.rgba.resize(fw * 4 * static_cast<size_t>(strip.height) * 4);
    for (size_t i = 0; i < 4; ++i) {
        for (size_t y = 0; y < static_cast<size_t>(strip.height); ++y) {
            // The source offset counts bytes, so its 4 is bytes per pixel; the inner 4 of the
            // target is the number of frames in a row. For frames 800 wide, row 1 of frame 2 is
            // read from byte 3200 and written at (3200 + 1600) * 4 = 19200.
            std::copy_n(&frames[i].rgba[y * fw * 4], fw * 4,
                        &strip.rgba[(y * fw * 4 + i * fw) * 4]);
        }
    }
    save(strip, out + "/cannon_filmstrip.png");
    level.leave(w);
}

// A won level: sparks inside the board, nothing changes outside it.
void sceneFireworks(Window& w, const std::string& out) {
    Level level(w, 17, 14, {"1 2 3"}, false);
    level.game->start();
    w.run(30);
    // Taken after the start has settled and just before the win, so that what differs later comes
    // from the win.
    const Frame before = w.capture();
    level.game->win();
    w.run(900);
    const Frame frame = w.capture();
    save(frame, out + "/fireworks.png");
    const BoardMetrics& m = level.view->getMetrics();
    int sparks = 0;
    int outside = 0;
    // Every second pixel in both directions is enough to find sparks: 120,000 samples in an 800 x
    // 600 window.
    for (int y = 0; y < frame.height; y += 2) {
        for (int x = 0; x < frame.width; x += 2) {
            if (near(frame.at(x, y), before.at(x, y))) {
                continue;
            }
            // The metrics are in logical units and are compared with window pixels directly, which
            // is valid only at 800 x 600.
            const bool inBoard =
                x >= m.boardOrigin.x && x < m.boardOrigin.x + m.boardWidth * m.scale &&
                y >= m.boardOrigin.y && y < m.boardOrigin.y + m.boardHeight * m.scale;
            (inBoard ? sparks : outside) += 1;
        }
    }
    // Both halves matter: no change inside means that no sparks were drawn, and a single changed
    // sample outside means that something escaped the board.
    if (sparks == 0 || outside != 0) {
        std::fprintf(stderr, "fireworks: %d changed pixels in the board, %d outside\n", sparks,
                     outside);
        ++g_failures;
    }
    level.leave(w);
}

} // namespace

// Runs one scene per process. Unknown arguments are ignored, as is an option with no value after
// it, and a repeated option takes its last value.
int main(int argc, char** argv) {
    std::string scene = "board";
    std::string out = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scene" && i + 1 < argc) {
            scene = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        }
    }
    // Tested before the window is made, so a machine without a display ends with the skip status
    // and not with a failure.
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "board_snapshot: no display\n");
        return kSkipped;
    }
    // The application sees only the program name, so it never has to deal with this tool's own
    // options.
    char* appArgv[] = {argv[0], nullptr};
    Window window(1, appArgv);
    if (scene == "board") {
        sceneBoard(window, out);
    } else if (scene == "cannon") {
        sceneCannon(window, out);
    } else if (scene == "fireworks") {
        sceneFireworks(window, out);
    } else {
        std::fprintf(stderr, "board_snapshot: no scene %s\n", scene.c_str());
        return 2;
    }
    return g_failures == 0 ? 0 : 1;
}
