// A tournament in a real window: three players, one round, straight shots
// until each board is lost. After player 1 the table offers "Next Round",
// which announces player 2; player 2 gets player 1's board; after player 3
// the table leads back to the menu. And an 8 x 4 table of 7-digit scores in
// the real font keeps every label inside the table, none over another.

#include "game/GameMode.h"
#include "tests/gameview/PlayProbes.h"

#include "game/Board.h"
#include "game/Game.h"
#include "gameview/GameplayState.h"
#include "gameview/TournamentResultsDialog.h"
#include "shell/SDLApplication.h"
#include "tests/support/BoardFixture.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWLabel.h"
#include "ui/MessageDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace play_probes;

// Fires straight up whenever the cannon is ready until the table shows.
bool playUntilTable(WindowHarness& harness) {
    // The condition does the playing: each poll fires if it can, then looks for the table. The
    // result is false if no table shows within 60000 ms, so callers assert on it.
    return harness.runUntil(
        [&] {
            // Looked up again on every poll, because each player's turn has its own Game and a
            // kept pointer would go stale.
            Game* game = harness.game();
            if (game != nullptr && game->isCannonReady() && !harness.screen().isPaused()) {
                game->fire();
            }
            return harness.screen().getTournamentResults() != nullptr;
        },
        60000);
}

// The table must be up, since its pointer is used unchecked; the callers wait for it with
// playUntilTable. The button's position is taken as window coordinates, unlike in clickBoxOk,
// where the dialog's offset is added.
void clickTableButton(WindowHarness& harness) {
    const BWButton* button = harness.screen().getTournamentResults()->getButton();
    harness.clickAt(static_cast<int>(button->getPosition().x + button->getWidth() / 2),
                    static_cast<int>(button->getPosition().y + button->getHeight() / 2));
}

// Clicks the next-player box's OK; a box that is not up (the click before it missed) fails the
// test instead of taking it down.
void clickBoxOk(WindowHarness& harness) {
    MessageDialog* box = harness.screen().getNextPlayerBox();
    // A fatal assertion only returns from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(box, nullptr) << "no next-player box to click";
    const BWDialog* dialog = box->getDialog();
    const BWButton* ok = box->getFirstButton();
    ASSERT_NE(dialog, nullptr) << "the next-player box has no dialog";
    ASSERT_NE(ok, nullptr) << "the next-player box has no button";
    // The button is placed relative to the dialog's content and by its anchor. Adding the offset
    // and taking the anchor away gives its top left corner in the window, and half the size from
    // there is the middle.
    const Vector3 corner = dialog->getContentOffset() + ok->getPosition() - ok->getAnchor();
    harness.clickAt(static_cast<int>(corner.x + ok->getWidth() / 2),
                    static_cast<int>(corner.y + ok->getHeight() / 2));
}

// Needs the table to be up, like clickTableButton.
std::string buttonText(WindowHarness& harness) {
    return harness.screen().getTournamentResults()->getButton()->getText().c_str();
}

TEST(PlayTournament, ThreePlayersOneRoundFromTableToTable) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.players = 1;
    options.params.mode = GameModes::kTournament;
    options.params.difficulty = 5;
    // Three players share the one cannon that players = 1 gives, each taking a turn with a game of
    // their own.
    options.params.tournamentPlayers = 3;
    options.params.tournamentRounds = 1;
    options.params.customRows = 5;
    options.params.customColumns = 8;
    options.params.customStartingRows = 3;
    options.params.customSkulls = 0;
    options.params.customDangerSteps = 2;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    // Drawn before the first shot, as shots change the board; the later players' fresh boards are
    // compared with this text.
    const std::string firstBoard = drawBoard(*harness.game()->getBoard());

    ASSERT_TRUE(playUntilTable(harness));
    EXPECT_EQ(buttonText(harness), "Next Round");
    EXPECT_FALSE(harness.app().isMouseCaptured()) << "the table frees the pointer";
    harness.runFor(100);
    save(harness.grabFrame(), "tournament_p1.png");

    // Kept only to compare addresses after the turn changes; it is not used to reach the game
    // again.
    Game* first = harness.game();
    clickTableButton(harness);
    // Nothing runs between the click and these checks, so the table must close and the box must
    // open while the click itself is handled.
    ASSERT_EQ(harness.screen().getTournamentResults(), nullptr);
    ASSERT_NE(harness.screen().getNextPlayerBox(), nullptr);
    EXPECT_EQ(std::string(NextTourneyRoundHandler::messageFor(2).c_str()),
              "It is Player 2's turn. Get ready!");
    save(harness.grabFrame(), "tournament_next.png");
    ASSERT_NO_FATAL_FAILURE(clickBoxOk(harness));
    ASSERT_NE(harness.game(), nullptr) << "OK started no game";
    ASSERT_NE(harness.game(), first);
    EXPECT_EQ(drawBoard(*harness.game()->getBoard()), firstBoard) << "player 2 gets the same board";
    // The table had freed the pointer; the new game has to take it back, or the next player could
    // not aim with it.
    EXPECT_TRUE(harness.app().isMouseCaptured());

    ASSERT_TRUE(playUntilTable(harness));
    EXPECT_EQ(buttonText(harness), "Next Round");
    clickTableButton(harness);
    ASSERT_NO_FATAL_FAILURE(clickBoxOk(harness));
    ASSERT_NE(harness.game(), nullptr) << "OK started no game";
    EXPECT_EQ(drawBoard(*harness.game()->getBoard()), firstBoard) << "and player 3";

    ASSERT_TRUE(playUntilTable(harness));
    // Three players times one round makes three games, so no turn is left and the button changes
    // its text.
    EXPECT_EQ(buttonText(harness), "Back To Menu");
    harness.runFor(100);
    save(harness.grabFrame(), "tournament_final.png");
    clickTableButton(harness);
    // The return to the menu is waited for, as it need not be complete when the click returns.
    EXPECT_TRUE(harness.runUntil([&] { return harness.returnedToMenu(); }, 5000));
    EXPECT_FALSE(harness.pausedByFocusLoss());
}

TEST(PlayTournament, AnEightByFourTableOfSevenDigitScoresFitsInTheRealFont) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.players = 1;
    options.params.mode = GameModes::kTournament;
    options.params.tournamentPlayers = 8;
    options.params.tournamentRounds = 4;
    WindowHarness harness(options);
    ASSERT_TRUE(harness.waitReady());
    std::vector<int32_t> totals;
    std::vector<std::vector<int32_t>> rounds;
    for (int32_t p = 0; p < 8; ++p) {
        // The four rounds add up to 34747472, which has eight digits. The total is therefore
        // passed as its own seven-digit number, and the table is measured with the width the test
        // is about.
        rounds.push_back({8888888, 9999999, 7777777, 8080808});
        totals.push_back(9999999);
    }
    TournamentResultsDialog table(&harness.app(), harness.screen().getTournamentTables(),
                                  harness.screen().getVisit(), totals, rounds, -1);
    table.show();
    // Gives the table time to be drawn before the screenshot is taken.
    harness.runFor(50);
    save(harness.grabFrame(), "tournament_8x4.png");
    struct Box {
        float x1, y1, x2, y2;
    };
    std::vector<Box> boxes;
    // Positions are top left corners and sizes come from the text as set in the loaded font, so a
    // wider font shows up here as a label past the edge or over its neighbour.
    for (const RefPtr<BWLabel>& label : table.getLabels()) {
        const Vector3& at = label->getPosition();
        const Box box{at.x, at.y, at.x + label->getWidth(), at.y + label->getHeight()};
        EXPECT_GE(box.x1, 70.0f);
        EXPECT_LE(box.x2, 700.0f) << label->getText().c_str();
        EXPECT_GE(box.y1, 130.0f);
        EXPECT_LE(box.y2, 445.0f) << label->getText().c_str();
        // Each label is compared only with those before it, which covers every pair once.
        for (const Box& other : boxes) {
            // Two boxes are apart if they are clear of each other on at least one axis. Touching
            // edges count as apart: one ending at x 100 and the next starting at 100 do not
            // overlap.
            const bool apart = box.x2 <= other.x1 || other.x2 <= box.x1 || box.y2 <= other.y1 ||
                               other.y2 <= box.y1;
            EXPECT_TRUE(apart) << label->getText().c_str() << " overlaps another label";
        }
        boxes.push_back(box);
    }
    // One row more than the eight players and two columns more than the four rounds, 54 labels.
    // Without this count, a table with no labels would pass the loop unchecked.
    EXPECT_EQ(boxes.size(), 9u * 6u);
    // Taken down while the harness and its application still exist; the table, declared later, is
    // also destroyed before them.
    table.hide();
}

} // namespace
