// The Spider mode in a real window: after the fade the spider waits at
// (8, 0) below Medium's eight rows with its carried colour in the corner web
// at x 64, and its points window sits below the HUD's score; an up key shoots
// the web at (7, 0), not at the mirrored cell; a swap is half way after 48
// ms and done after 150 more.

#include "assets/ThemeSlots.h"
#include "game/GameMode.h"
#include "tests/gameview/PlayProbes.h"

#include "assets/Theme.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/Spider.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "gameview/SpiderScoreDisplay.h"
#include "graphics/Image.h"
#include "shell/SDLApplication.h"

#include <gtest/gtest.h>

namespace {

using namespace play_probes;

TEST(PlaySpider, TheWebShootsAtTheAimedCellAndTheSwapTakesItsPlace) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.players = 1;
    options.params.mode = GameModes::kSpider;
    options.params.difficulty = 2;
    options.params.seed = 12345;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    GameplayState& screen = harness.screen();
    Spider* spider = screen.getSpider();
    ASSERT_NE(spider, nullptr);
    EXPECT_EQ(spider->getPosition(), CellCoord(8, 0));
    const Board* board = harness.game()->getBoard();
    const CellProbe probe(screen.getBoardView(), harness.app().getTheme(), kArtProbePieceX,
                          kArtProbePieceY);

    // The carried colour hangs at x 64 in the row below the last one.
    HarnessFrame frame = harness.grabFrame();
    save(frame, "spider_start.png");
    const Vector3 carried = board->cellCentre(board->getRows() + 1, 0);
    int x = 0;
    int y = 0;
    probe.windowPoint(64.0f - 32.0f + static_cast<float>(kArtProbePieceX),
                      carried.y - 32.0f + static_cast<float>(kArtProbePieceY), &x, &y);
    const ProbeRgb body = rgb(kArtProbeGlossy[spider->getCarried().kind - 1]);
    EXPECT_TRUE(probeNear(view(frame).at(x, y), body, 6))
        << probeText(view(frame).at(x, y)) << " at " << x << "," << y;

    // The spider's points below the HUD's score title and window.
    ASSERT_NE(screen.getSpiderScore(), nullptr);
    Theme* theme = harness.app().getTheme();
    const int scoreEnd = 420 + theme->getImage(kImageScoreTitle)->getHeight() +
                         theme->getImage(kImageScoreWindow)->getHeight();
    EXPECT_LE(scoreEnd, static_cast<int>(screen.getSpiderScore()->getPanelPosition().y));

    // Up from (8, 0): row 7 is shifted, so the web goes up and right.
    harness.tapKey(SDLK_UP);
    harness.runFor(160);
    EXPECT_EQ(spider->getTarget(), CellCoord(7, 0));
    EXPECT_EQ(spider->getFrame(), 2);
    frame = harness.grabFrame();
    save(frame, "spider_aim.png");
    const Vector3 p = board->cellCentre(8, 0);
    const Vector3 t = board->cellCentre(7, 0);
    probe.windowPoint((p.x + t.x) / 2.0f, (p.y + t.y) / 2.0f, &x, &y);
    EXPECT_TRUE(probeNear(view(frame).at(x, y), rgb(kArtProbeWebStrand), 8))
        << "the strand at the midpoint: " << probeText(view(frame).at(x, y)) << " at " << x << ","
        << y;
    int mx = 0;
    int my = 0;
    probe.windowPoint(p.x - (t.x - p.x) / 2.0f, (p.y + t.y) / 2.0f, &mx, &my);
    EXPECT_FALSE(probeNear(view(frame).at(mx, my), rgb(kArtProbeWebStrand), 8))
        << "nothing at the mirrored point " << mx << "," << my;

    // Space: half way after 48 ms, swapped after 150 more.
    harness.pushKey(SDLK_SPACE, true);
    harness.step();
    harness.pushKey(SDLK_SPACE, false);
    harness.step();
    harness.step();
    EXPECT_TRUE(spider->isBusy());
    EXPECT_NEAR(spider->getProgress(), 0.48f, 0.17f);
    save(harness.grabFrame(), "spider_swap.png");
    harness.runFor(150);
    EXPECT_FALSE(spider->isBusy());
    EXPECT_EQ(spider->getPosition(), CellCoord(7, 0));
    EXPECT_EQ(board->cellAt(7, 0)->desc.kind, BloopDesc::kSpider);
    save(harness.grabFrame(), "spider_after.png");
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

} // namespace
