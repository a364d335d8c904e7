// The game screen drawn in boxes over the board's kept picture, in a real window: every frame
// compared here was drawn in boxes cut from the window, and the window then shows, pixel for
// pixel, what a whole frame of the same moment shows with every layer drawn. At 800 x 600,
// 1040 x 780 and full screen, through the situations that change the most: the ready board, a
// turned cannon, a flying shot, a clearing shot with its puffs, the mulligan's restore, the
// ceiling pressing, the skull board, the tally with fireworks, and the spider's web and swap. The
// window is read back from the X server, since a frame shown in boxes exists only there. Then a
// planned game of thirty shots, the frame after each compared, at 800 x 600.

#include "game/GameMode.h"
#include "tests/gameview/harness/WindowHarness.h"

#include "game/Board.h"
#include "game/Game.h"
#include "game/Spider.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "graphics/DrawCommand.h"
#include "graphics/GLGraphics.h"
#include "shell/SDLApplication.h"
#include "tests/graphics/WindowReadback.h"
#include "tests/support/AimPlanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

enum class WindowSize { Small, Medium, Full };

std::string sizeName(WindowSize size) {
    switch (size) {
    case WindowSize::Small:
        return "800x600";
    case WindowSize::Medium:
        return "1040x780";
    case WindowSize::Full:
        return "full";
    }
    return "?";
}

// A game in a window of the size under test, comparing the frames it is told to.
class RegionPlay {
public:
    RegionPlay(const WindowHarnessOptions& options, WindowSize size)
        : m_harness(options), m_size(size) {}

    WindowHarness& harness() { return m_harness; }

    // The window at its size, then the game up and its cannon ready.
    bool start() {
        SDLApplication& app = m_harness.app();
        if (m_size == WindowSize::Medium) {
            app.resetMedWindowSize();
        } else if (m_size == WindowSize::Full) {
            app.setFullScreenWindowSize();
        }
        return m_harness.waitReady();
    }

    // Runs passes until one is drawn in boxes cut from the window.
    bool stepToRegionFrame(int maxPasses = 120) {
        for (int i = 0; i < maxPasses; ++i) {
            m_harness.step();
            if (renderer()->wasLastFrameCut()) {
                return true;
            }
        }
        return false;
    }

    // The next region frame, against a whole frame of its moment; how many of the kind
    // showed the board's kept picture is counted.
    void compareNext(const std::string& what) {
        ASSERT_TRUE(stepToRegionFrame()) << what << ": no frame drawn in boxes";
        compareShown(what);
    }

    // The frame the window shows now, which must have been drawn in boxes.
    void compareShown(const std::string& what) {
        GLGraphics* gl = renderer();
        ASSERT_TRUE(gl->wasLastFrameCut()) << what;
        const bool picture = pictureShown();
        const long repainted = gl->getLastFramePixels();
        const HarnessFrame shown = m_harness.shownFrame();
        const HarnessFrame whole = m_harness.wholeReference();
        ASSERT_GT(shown.width, 0) << what;
        const long window = static_cast<long>(shown.width) * shown.height;
        const long differing = WindowHarness::differingPixels(shown, whole);
        ++m_compared;
        m_pictureFrames += picture ? 1 : 0;
        std::printf("%s %s: %ld of %ld pixels repainted%s; %ld differ\n", sizeName(m_size).c_str(),
                    what.c_str(), repainted, window, picture ? ", over the kept picture" : "",
                    differing);
        EXPECT_LT(repainted, window) << what;
        EXPECT_EQ(differing, 0) << sizeName(m_size) << " " << what;
        if (differing != 0 || m_saveNext) {
            const std::string base =
                WindowHarness::outputDir() + "region_" + sizeName(m_size) + "_" + what;
            shown.writePng(base + "_shown.png");
            whole.writePng(base + "_whole.png");
            m_saveNext = false;
        }
    }

    // Frames while done() does not yet hold, each compared (at most count).
    void compareWhile(const std::string& what, const std::function<bool()>& going, int count) {
        for (int i = 0; i < count && going(); ++i) {
            ASSERT_NO_FATAL_FAILURE(compareNext(what + "_" + std::to_string(i)));
        }
    }

    void saveNext() { m_saveNext = true; }
    int compared() const { return m_compared; }
    int pictureFrames() const { return m_pictureFrames; }

    // The last frame drew the board's kept picture as one quad.
    bool pictureShown() {
        GLGraphics* gl = renderer();
        const BoardView* view = m_harness.screen().getBoardView();
        const uint32_t texture = view != nullptr ? gl->getPictureTexture(view->getPicture()) : 0;
        if (texture == 0) {
            return false;
        }
        for (const DrawCommand& command : gl->getQueuedCommands()) {
            if (command.texture == texture) {
                return true;
            }
        }
        return false;
    }

    GLGraphics* renderer() { return dynamic_cast<GLGraphics*>(m_harness.app().getGraphics()); }

    // Why the window cannot be read back whole on this screen, or empty when it can. A window
    // that hangs off a screen it would fit is moved onto it first: where a fresh window goes
    // is the library's or the window manager's choice.
    std::string unreadable() {
        GLGraphics* gl = renderer();
        if (gl == nullptr) {
            return "no GL renderer";
        }
        bringWindowOnScreen(gl->getWindowWidth(), gl->getWindowHeight());
        return windowUnreadable(gl->getWindowWidth(), gl->getWindowHeight());
    }

private:
    WindowHarness m_harness;
    WindowSize m_size;
    int m_compared = 0;
    int m_pictureFrames = 0;
    bool m_saveNext = false;
};

// The planner's shots from the start of a game: until accept holds, or maxShots of them when
// there is no accept. Empty, with the reason, when planning fails.
std::vector<PlannedShot> planShots(const GameParams& params, int maxShots,
                                   const std::function<bool(const PlannedShot&)>& accept,
                                   std::string* error) {
    AimPlanner planner(params);
    if (!planner.planUntil(maxShots, accept, error)) {
        return {};
    }
    return planner.getShots();
}

bool clearsAndDrops(const PlannedShot& shot) {
    return shot.removed > 0 && shot.droppedGroups > 0;
}

bool won(const PlannedShot& shot) {
    return shot.won;
}

bool effectsLive(WindowHarness& harness) {
    Game* game = harness.game();
    if (game == nullptr) {
        return false;
    }
    if (!game->getOffboardPieces().empty()) {
        return true;
    }
    for (const auto& system : harness.screen().getEffects()->getSystems()) {
        if (!system->isDone()) {
            return true;
        }
    }
    return false;
}

class RegionPlayTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "needs an X display";
        }
    }
};

// The Child game: ready, turned, in flight, cleared with puffs, and the mulligan's restore.
TEST_P(RegionPlayTest, ChildGameFromReadyToTheMulligan) {
    WindowHarnessOptions options;
    std::string error;
    const std::vector<PlannedShot> plan = planShots(options.params, 20, clearsAndDrops, &error);
    ASSERT_TRUE(error.empty()) << error;
    RegionPlay play(options, GetParam());
    ASSERT_TRUE(play.start());
    if (const std::string why = play.unreadable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    WindowHarness& harness = play.harness();
    play.saveNext();
    ASSERT_NO_FATAL_FAILURE(play.compareNext("ready"));
    // Frames until the pacer's alone, the faces changing.
    ASSERT_NO_FATAL_FAILURE(play.compareNext("pacer"));

    bool turnedShown = false;
    for (size_t i = 0; i < plan.size(); ++i) {
        const bool last = i + 1 == plan.size();
        const auto aimed = [&] {
            // The motions were in the pass before; its frame showed the turn.
            if (!turnedShown && !plan[i].moves.empty()) {
                turnedShown = true;
                play.saveNext();
                ASSERT_NO_FATAL_FAILURE(play.compareShown("turned"));
            }
            if (last) {
                // The clearing shot: in flight, then landing with its puffs.
                harness.click();
                ASSERT_NO_FATAL_FAILURE(play.compareNext("flying_0"));
                ASSERT_NO_FATAL_FAILURE(play.compareNext("flying_1"));
                Game* game = harness.game();
                ASSERT_TRUE(harness.runUntil([game] { return game->isShotResolved(); }, 5000));
                play.saveNext();
                const auto puffing = [&harness] { return effectsLive(harness); };
                ASSERT_NO_FATAL_FAILURE(play.compareWhile("puffs", puffing, 4));
            }
        };
        if (last) {
            // Played here rather than by playPlannedShot, to look inside the shot.
            ASSERT_TRUE(
                harness.runUntil([&harness] { return harness.game()->isCannonReady(); }, 10000));
            for (const int32_t dx : plan[i].moves) {
                harness.pushMouseMove(dx);
            }
            harness.step();
            ASSERT_NO_FATAL_FAILURE(aimed());
            break;
        }
        const std::string differs = playPlannedShot(harness, plan[i], aimed);
        ASSERT_TRUE(differs.empty()) << differs;
    }
    EXPECT_TRUE(turnedShown);

    Game* game = harness.game();
    ASSERT_TRUE(harness.runUntil([game] { return game->isCannonReady(); }, 5000));
    harness.tapKey(SDLK_m, KMOD_LCTRL);
    harness.step();
    harness.tapKey(SDLK_RETURN);
    harness.step();
    ASSERT_TRUE(game->isCheesy()) << "the mulligan was taken";
    play.saveNext();
    ASSERT_NO_FATAL_FAILURE(play.compareNext("mulligan"));
    ASSERT_NO_FATAL_FAILURE(play.compareNext("after_mulligan"));
    EXPECT_GT(play.pictureFrames(), 0) << "the kept picture was never shown";
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

// A short meter on a tall board: shots to either side until the ceiling presses, then straight
// shots pile up to the floor and the pieces turn to skulls.
TEST_P(RegionPlayTest, PressedCeilingAndTheSkullBoard) {
    WindowHarnessOptions options;
    options.params.difficulty = 5;
    options.params.customRows = 12;
    options.params.customColumns = 8;
    options.params.customStartingRows = 2;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 1;
    RegionPlay play(options, GetParam());
    ASSERT_TRUE(play.start());
    if (const std::string why = play.unreadable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    WindowHarness& harness = play.harness();
    Game* game = harness.game();
    const auto ready = [game] {
        return game->isEnded() || (game->isCannonReady() && game->isShotResolved());
    };
    bool pressed = false;
    for (int shot = 0; shot < 10 && !pressed && !game->isEnded(); ++shot) {
        ASSERT_TRUE(harness.runUntil(ready, 10000));
        harness.pushMouseMove(shot == 0 ? 100 : (shot % 2 == 0 ? 200 : -200));
        harness.step();
        const int32_t shift = game->getBoard()->getCeilingShift();
        harness.click();
        ASSERT_TRUE(harness.runUntil(
            [game, shift] {
                return game->getBoard()->getCeilingShift() != shift || game->isShotResolved();
            },
            5000));
        if (game->getBoard()->getCeilingShift() > shift && !game->isEnded()) {
            pressed = true;
            play.saveNext();
            ASSERT_NO_FATAL_FAILURE(play.compareShown("pressing"));
            ASSERT_NO_FATAL_FAILURE(play.compareNext("pressed"));
        }
    }
    EXPECT_TRUE(pressed) << "the ceiling never pressed";
    harness.pushMouseMove(game->getAim() > 4.712385f ? -100 : 100);
    for (int shot = 0; shot < 40 && !game->isEnded(); ++shot) {
        ASSERT_TRUE(harness.runUntil(ready, 10000));
        if (!game->isEnded()) {
            harness.click();
        }
    }
    ASSERT_TRUE(game->isEnded());
    ASSERT_TRUE(game->isGameOver()) << "the game was lost";
    play.saveNext();
    const auto playing = [&harness] { return harness.game() != nullptr; };
    ASSERT_NO_FATAL_FAILURE(play.compareWhile("skulls", playing, 6));
}

// A small board cleared from a plan: the fireworks and the bonus tally over the empty board.
TEST_P(RegionPlayTest, TallyWithFireworks) {
    WindowHarnessOptions options;
    options.params.difficulty = 5;
    options.params.customRows = 10;
    options.params.customColumns = 8;
    options.params.customStartingRows = 2;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 50;
    options.params.seed = 35;
    std::string error;
    const std::vector<PlannedShot> plan = planShots(options.params, 40, won, &error);
    ASSERT_TRUE(error.empty()) << error;
    RegionPlay play(options, GetParam());
    ASSERT_TRUE(play.start());
    if (const std::string why = play.unreadable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    WindowHarness& harness = play.harness();
    for (const PlannedShot& shot : plan) {
        const std::string differs = playPlannedShot(harness, shot);
        ASSERT_TRUE(differs.empty()) << differs;
    }
    Game* game = harness.game();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isEnded());
    // The clear bonus is on the panel by 1501 ms; the bursts go on for 3 s.
    harness.runFor(1600);
    play.saveNext();
    const auto playing = [&harness] { return harness.game() != nullptr; };
    ASSERT_NO_FATAL_FAILURE(play.compareWhile("tally", playing, 4));
}

// The Spider mode: the spider's web shot at the aimed cell, the swap in flight and the spider at
// its new place, with its points window below the score, each frame drawn in boxes.
TEST_P(RegionPlayTest, SpiderWebAndSwap) {
    WindowHarnessOptions options;
    options.params.players = 1;
    options.params.mode = GameModes::kSpider;
    options.params.difficulty = 2;
    options.params.seed = 12345;
    RegionPlay play(options, GetParam());
    ASSERT_TRUE(play.start());
    if (const std::string why = play.unreadable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    WindowHarness& harness = play.harness();
    Spider* spider = harness.screen().getSpider();
    ASSERT_NE(spider, nullptr);
    play.saveNext();
    ASSERT_NO_FATAL_FAILURE(play.compareNext("spider_ready"));

    harness.tapKey(SDLK_UP);
    ASSERT_NO_FATAL_FAILURE(play.compareNext("spider_web_0"));
    ASSERT_TRUE(harness.runUntil([spider] { return spider->getFrame() == 2; }, 2000));
    play.saveNext();
    ASSERT_NO_FATAL_FAILURE(play.compareNext("spider_web_out"));

    const CellCoord from = spider->getPosition();
    harness.pushKey(SDLK_SPACE, true);
    harness.step();
    harness.pushKey(SDLK_SPACE, false);
    ASSERT_NO_FATAL_FAILURE(play.compareNext("spider_swap_start"));
    ASSERT_TRUE(spider->isBusy());
    play.saveNext();
    const auto swapping = [spider] { return spider->isBusy(); };
    ASSERT_NO_FATAL_FAILURE(play.compareWhile("spider_swap", swapping, 4));
    ASSERT_TRUE(harness.runUntil([spider] { return !spider->isBusy(); }, 2000));
    EXPECT_FALSE(spider->getPosition() == from) << "the spider took the aimed cell";
    ASSERT_NO_FATAL_FAILURE(play.compareNext("spider_after"));
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

// Thirty planned shots of one game, each followed by the next frame drawn in boxes over the kept
// picture: every board change remakes the picture, so each of those frames must equal a whole
// redraw of its moment.
TEST(RegionPlayScriptedTest, EveryShotOfAPlannedGameLeavesThePictureAsAWholeRedrawDrawsIt) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.difficulty = 5;
    options.params.customRows = 14;
    options.params.customColumns = 12;
    options.params.customStartingRows = 7;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 8;
    constexpr int kShots = 30;
    std::string error;
    const std::vector<PlannedShot> plan = planShots(options.params, kShots, nullptr, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(plan.size(), static_cast<size_t>(kShots)) << "the game ended early";
    RegionPlay play(options, WindowSize::Small);
    ASSERT_TRUE(play.start());
    if (const std::string why = play.unreadable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    WindowHarness& harness = play.harness();
    int changes = 0;
    std::string before;
    for (size_t i = 0; i < plan.size(); ++i) {
        const std::string differs = playPlannedShot(harness, plan[i]);
        ASSERT_TRUE(differs.empty()) << differs;
        changes += plan[i].board != before ? 1 : 0;
        before = plan[i].board;
        if (harness.game() == nullptr || harness.game()->isEnded()) {
            break;
        }
        ASSERT_NO_FATAL_FAILURE(play.compareNext("shot_" + std::to_string(i + 1)));
    }
    EXPECT_EQ(play.compared(), kShots);
    EXPECT_GT(changes, kShots / 2) << "most shots change the board";
    // A frame whose boxes all lie off the board (the panel's values) has no part of it to show.
    EXPECT_GT(play.pictureFrames(), kShots / 2) << "the kept picture was seldom shown";
}

INSTANTIATE_TEST_SUITE_P(Windows, RegionPlayTest,
                         ::testing::Values(WindowSize::Small, WindowSize::Medium, WindowSize::Full),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             std::string name = sizeName(info.param);
                             return name == "800x600" ? std::string("Small")
                                    : name == "full"  ? std::string("FullScreen")
                                                      : std::string("Medium");
                         });

} // namespace
