// A small custom board cleared in a real window from the greedy planner's
// plan: the fireworks over the emptied board and the bonus panel, one game
// over with a win recorded in the profile, and the way back to the menu.

#include "assets/ThemeSlots.h"
#include "tests/gameview/harness/WindowHarness.h"

#include "game/Board.h"
#include "game/BonusTally.h"
#include "game/Game.h"
#include "gameview/BoardView.h"
#include "gameview/FaderSlots.h"
#include "gameview/GameplayState.h"
#include "gameview/HighScoreEntryDialog.h"
#include "gameview/SolidBackgroundLayer.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "shell/SDLApplication.h"
#include "tests/support/AimPlanner.h"
#include "tests/support/CellProbe.h"

#include "art_probes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

bool won(const PlannedShot& shot) {
    return shot.won;
}

TEST(PlayWin, ClearedBoardShowsFireworksAndTallyAndRecordsTheWin) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.difficulty = 5;
    options.params.customRows = 10;
    options.params.customColumns = 8;
    options.params.customStartingRows = 2;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 50;
    // A deal the planner clears in 15 shots.
    options.params.seed = 35;

    std::vector<PlannedShot> plan;
    {
        AimPlanner planner(options.params);
        std::string error;
        ASSERT_TRUE(planner.planUntil(40, won, &error)) << error;
        plan = planner.getShots();
    }

    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    Profile* profile = ProfileList::instance()->getCurrent();
    ASSERT_NE(profile, nullptr);
    const int32_t playedBefore = profile->getGamesPlayed();
    const int32_t wonBefore = profile->getGamesWon();

    for (const PlannedShot& shot : plan) {
        const std::string differs = playPlannedShot(harness, shot);
        ASSERT_TRUE(differs.empty()) << differs;
    }
    Game* game = harness.game();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isEnded());
    ASSERT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getBoard()->getPieceCount(), 0);
    ASSERT_NE(game->getBonusTally(), nullptr);
    ASSERT_NE(game->getFireworkLauncher(), nullptr);

    // The clear bonus is on the panel by 1501 ms; the bursts go on for 3 s.
    harness.runFor(1600);
    const HarnessFrame frame = harness.grabFrame();
    const std::string path = WindowHarness::outputDir() + "win_tally.png";
    ASSERT_TRUE(frame.writePng(path));
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
    const ProbeFrame pixels{frame.rgba.data(), frame.width, frame.height};

    PackageImage panel(harness.app().getAssetManager(),
                       PackageImage::themeImagePath(kImageBonusPanel));
    ASSERT_TRUE(panel.isLoaded());
    const int left = frame.width / 2 - panel.width() / 2;
    const int top = frame.height / 2 - panel.height() / 2;
    BoardView* view = harness.screen().getBoardView();
    ASSERT_NE(view, nullptr);
    const SolidBackgroundLayer* veil = veilLayer(view);
    ASSERT_NE(veil, nullptr);
    // The veil lifts once the level is won.
    const ProbeRgb background =
        probeScale(ProbeRgb{kArtProbeBlankBackground.m_r, kArtProbeBlankBackground.m_g,
                            kArtProbeBlankBackground.m_b},
                   1.0f - veil->getColour().a);
    {
        // The translucent panel over the emptied board, on a grid around the
        // centre; the bursts' glow shines through here and there.
        int read = 0;
        int matched = 0;
        std::string seen;
        for (int dy = -24; dy <= 24; dy += 12) {
            for (int dx = -24; dx <= 24; dx += 12) {
                const int px = panel.width() / 2 + dx;
                const int py = panel.height() / 2 + dy;
                if (!panel.isFlat(px, py, true)) {
                    continue;
                }
                ++read;
                const ProbeRgb got = pixels.at(left + px, top + py);
                const ProbeRgb want = panel.over(px, py, background);
                if (probeNear(got, want)) {
                    ++matched;
                } else {
                    seen += " " + probeText(got) + " (want " + probeText(want) + ")";
                }
            }
        }
        std::printf("panel centre: %d of %d spots in the panel's colour\n", matched, read);
        EXPECT_GE(read, 15) << "the panel's middle is one colour";
        EXPECT_GE(3 * matched, 2 * read)
            << matched << " of " << read << " match; panel centre:" << seen;
    }
    {
        // Sparks over the emptied board, outside the panel and the aim line.
        BoardView* view = harness.screen().getBoardView();
        ASSERT_NE(view, nullptr);
        const CellProbe probe(view, harness.app().getTheme(), kArtProbePieceX, kArtProbePieceY);
        const SolidBackgroundLayer* veil = veilLayer(view);
        ASSERT_NE(veil, nullptr);
        const ProbeRgb background =
            probeScale(ProbeRgb{kArtProbeBlankBackground.m_r, kArtProbeBlankBackground.m_g,
                                kArtProbeBlankBackground.m_b},
                       1.0f - veil->getColour().a);
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        probe.windowPoint(32.0f, 0.0f, &x0, &y0);
        probe.windowPoint(static_cast<float>(game->getBoard()->getColumns()) * 64.0f,
                          static_cast<float>(game->getBoard()->getRows() - 2) * 64.0f, &x1, &y1);
        int sparks = 0;
        int plain = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                if ((x >= left && x < left + panel.width() && y >= top &&
                     y < top + panel.height()) ||
                    probe.onAimLine(game, x, y, 2.0f)) {
                    continue;
                }
                (probeNear(pixels.at(x, y), background) ? plain : sparks) += 1;
            }
        }
        std::printf("board above the cannon: %d spark and %d background samples\n", sparks, plain);
        EXPECT_GT(sparks, 20) << "fireworks over the board";
        EXPECT_GT(plain, sparks) << "the emptied board shows its background";
    }

    // The tally ends the level at 8001 ms; the game is over, won, once. Its
    // score makes the empty list: the entry dialog asks for a name first.
    ASSERT_TRUE(harness.runUntil(
        [&harness] {
            HighScoreEntryDialog* entry = harness.screen().getEntryDialog();
            return harness.returnedToMenu() || (entry != nullptr && entry->isShown());
        },
        10000));
    if (!harness.returnedToMenu()) {
        harness.tapKey(SDLK_ESCAPE);
    }
    ASSERT_TRUE(harness.runUntil([&harness] { return harness.returnedToMenu(); }, 2000));
    EXPECT_EQ(harness.game(), nullptr);
    harness.runFor(500);
    EXPECT_EQ(harness.menuEntries(), 2);
    EXPECT_EQ(profile->getGamesPlayed(), playedBefore + 1);
    EXPECT_EQ(profile->getGamesWon(), wonBefore + 1);
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

} // namespace
