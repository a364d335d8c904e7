// Puzzle mode in a real window on a player's set: the first puzzle's cells
// in their colours (the magic pieces and the spider's cell drawn too), a
// straight shot that clears it, and after the tally the second puzzle fading
// in with its title and the score carried over.

#include "game/GameMode.h"
#include "tests/gameview/PlayProbes.h"

#include "game/Board.h"
#include "game/Game.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "shell/SDLApplication.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace play_probes;

// Two puzzles of one colour in the top row, which a straight shot clears;
// under the first one's row hang a skull, the three magic pieces and a
// spider's cell, which fall with it.
std::vector<uint8_t> fixtureSet() {
    std::vector<Puzzle> puzzles;
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> cells(5 * 6, 0);
        for (int c = 0; c < 6; ++c) {
            cells[static_cast<size_t>(c)] = static_cast<uint8_t>(i == 0 ? 3 : 6);
        }
        if (i == 0) {
            const uint8_t hanging[] = {8, 9, 0, 0, 10, 11};
            for (int c = 0; c < 6; ++c) {
                cells[static_cast<size_t>(6 + c)] = hanging[c];
            }
            cells[12 + 5] = 12;
        }
        const std::string name = i == 0 ? "Everything Falls" : "Second Line";
        puzzles.push_back(Puzzle(String(name.c_str()), 5, 6, cells, 8, 20));
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

TEST(PlayPuzzle, APlayersSetIsPlayedPuzzleByPuzzle) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    const std::string path = scratchPath("fixture.bpz");
    {
        const std::vector<uint8_t> bytes = fixtureSet();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    WindowHarnessOptions options;
    options.params.mode = GameModes::kPuzzle;
    options.params.difficulty = 2;
    WindowHarness harness(options);
    const RefPtr<PuzzleSetInfo> set =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(String(path.c_str()), false));
    harness.app().getPreferences()->setCurrentPuzzleSet(set.get());
    ASSERT_TRUE(harness.waitReady());

    Game* first = harness.game();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getTitle().c_str(), "1 of 2:Everything Falls");
    ASSERT_EQ(first->getBoard()->getPieceCount(), 11);
    {
        const HarnessFrame frame = harness.grabFrame();
        save(frame, "puzzle_1.png");
        const CellProbe probe(harness.screen().getBoardView(), harness.app().getTheme(),
                              kArtProbePieceX, kArtProbePieceY);
        EXPECT_GE(expectBoard(frame, probe, first, BoardLook(), "puzzle 1"), 11);
    }

    // Straight up: the shot joins the top row, which is carried off, and
    // everything that hung from it drops.
    harness.click();
    ASSERT_TRUE(harness.runUntil([first] { return first->isEnded(); }, 5000));
    ASSERT_FALSE(first->isGameOver());
    int32_t score = first->getScore();
    // The tally counts its bonuses into the score and ends the level.
    ASSERT_TRUE(harness.runUntil(
        [&] {
            if (harness.game() == first) {
                score = first->getScore();
                return false;
            }
            return true;
        },
        9000));
    Game* second = harness.game();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(score, 1000) << "the clear bonus at least";
    EXPECT_EQ(second->getScore(), score);
    EXPECT_STREQ(second->getTitle().c_str(), "2 of 2:Second Line");
    ASSERT_TRUE(harness.runUntil([second] { return second->isCannonReady(); }, 4000))
        << "the second puzzle fades in";
    {
        const HarnessFrame frame = harness.grabFrame();
        save(frame, "puzzle_2.png");
        const CellProbe probe(harness.screen().getBoardView(), harness.app().getTheme(),
                              kArtProbePieceX, kArtProbePieceY);
        EXPECT_GE(expectBoard(frame, probe, second, BoardLook(), "puzzle 2"), 6);
    }
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

} // namespace
