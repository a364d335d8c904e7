// Armageddon in a real window: on Evil, with no shot fired, the danger the
// clock adds fills the bar in about 33.4 s, and the row it pushes in at the
// top shows as the model has it, the old rows one row lower.

#include "game/GameMode.h"
#include "tests/gameview/PlayProbes.h"

#include "game/Board.h"
#include "game/Game.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "shell/SDLApplication.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace play_probes;

std::vector<std::string> rowsOf(const Board& board) {
    std::vector<std::string> rows;
    std::istringstream lines(drawBoard(board));
    std::string line;
    while (std::getline(lines, line) && line != "--") {
        rows.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return rows;
}

TEST(PlayArmageddon, TheClockPushesARowInAtTheTop) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.mode = GameModes::kArmageddon;
    options.params.difficulty = 4;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    Game* game = harness.game();
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> before = rowsOf(*game->getBoard());
    const int32_t pieces = game->getBoard()->getPieceCount();
    const uint32_t start = harness.readyTicks();
    ASSERT_TRUE(
        harness.runUntil([&] { return game->getBoard()->getPieceCount() != pieces; }, 40000));
    const uint32_t after = harness.ticks() - start;
    std::printf("the row came %u ms after play began\n", after);
    EXPECT_GE(after, 33200u);
    EXPECT_LE(after, 33700u);
    EXPECT_EQ(game->getBoard()->getPieceCount(), pieces + game->getBoard()->getColumns());
    const std::vector<std::string> now = rowsOf(*game->getBoard());
    ASSERT_EQ(now.size(), before.size());
    for (size_t r = 1; r < now.size(); ++r) {
        EXPECT_EQ(now[r], before[r - 1]) << "row " << r << " is the old row " << r - 1;
    }

    const HarnessFrame frame = harness.grabFrame();
    save(frame, "armageddon_row.png");
    const CellProbe probe(harness.screen().getBoardView(), harness.app().getTheme(),
                          kArtProbePieceX, kArtProbePieceY);
    // Every cell, the new top row included, as the model has it.
    EXPECT_GE(expectBoard(frame, probe, game, BoardLook(), "row pushed in"),
              game->getBoard()->getPieceCount() - 4);
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

} // namespace
