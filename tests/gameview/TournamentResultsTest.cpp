// The tournament's table on the game screen, headless: its columns as a
// function of the label widths, its cells and its button, the way from the
// table through the "Next Player" message to the next turn (with the mouse
// capture given back once), the final table, and a screen left while either
// shows. And the Spider mode's slots and points display on the same screen.

#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/RulesFactory.h"
#include "game/Spider.h"
#include "game/TournamentRules.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "gameview/PauseMenu.h"
#include "gameview/SpiderScoreDisplay.h"
#include "gameview/TournamentResultsDialog.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "ui/BWButton.h"
#include "ui/BWLabel.h"
#include "ui/MessageDialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Columns = TournamentResultsDialog::Columns;

// A tournament on a small board of 5 rows by 8 columns. The players and rounds given decide how
// many turns there are before the final table.
struct TournamentScreen : Screen {
    TournamentScreen(int32_t players, int32_t rounds) : Screen(5, 1) {
        params.mode = GameModes::kTournament;
        params.tournamentPlayers = players;
        params.tournamentRounds = rounds;
        params.customRows = 5;
        params.customColumns = 8;
        params.customStartingRows = 3;
        params.customSkulls = 0;
        params.customDangerSteps = 2;
        picture = RefPtr<FakeImage>::adopt(new FakeImage(64, 64));
    }
    // One picture serves as the background of every later turn, so it has to live as long as the
    // screen.
    RefPtr<FakeImage> picture;
    // Null while no table is showing, which is how the tests tell that it opened or closed. box()
    // works the same way for the message.
    TournamentResultsDialog* table() { return state->getTournamentResults(); }
    MessageDialog* box() { return state->getNextPlayerBox(); }
    // The current turn is lost; true once its table shows.
    bool loseTurn() {
        // Each turn's game plays the stand-in theme's sounds.
        game()->setSoundLookup(app.getFakeTheme());
        // The table does not come at once after the loss, so the screen is stepped until it does.
        // Reaching the limit gives false, and callers assert on the result before they touch
        // table().
        game()->lose();
        return stepUntil([this] { return table() != nullptr; }, 15000);
    }
    // "Ok" on the message; the next turn's background arrives.
    void okToNextTurn() {
        // The message must be open, as box() is used without a check. The click comes first
        // because it starts the change of turn that the background then belongs to.
        box()->getFirstButton()->click(&app, 1);
        deliverBackground(picture.get());
    }
    // Copies of the label texts, row by row with the header first, so cell (row, column) is at row
    // * columns + column. With one round there are three columns: player, round and total. The
    // table must be showing.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (const RefPtr<BWLabel>& label : table()->getLabels()) {
            all.push_back(label->getText().c_str());
        }
        return all;
    }
};

// Names the type for the nested braces in the cases below, where each inner list holds the label
// widths of one column.
std::vector<std::vector<float>> widths(std::initializer_list<std::vector<float>> columns) {
    return std::vector<std::vector<float>>(columns);
}

} // namespace

// Each column is as wide as its widest label, rounded, plus an equal whole share of what is left
// of 630 units. The first starts at x 70 and each next one where the previous ends.
TEST(TournamentTableLayout, ColumnsFromTheirWidestLabels) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> labels;
        std::vector<float> x;
        std::vector<int32_t> width;
    };
    // In the second case 60 + 59 + 10 = 129 leaves 501, or 167 for each column. In the third the
    // columns end at 541 + 158 = 699, one unit short of 700. In the last the labels need 800, more
    // than 630, so the share is 0 rather than negative and the table runs on to 870.
    const Case cases[] = {
        // 630 - 300 = 330 spare, 110 to each of three columns.
        {"one round shares the room equally",
         widths({{60, 100}, {70, 100}, {100, 40}}),
         {70, 280, 490},
         {210, 210, 210}},
        // 59.5 rounds up to 60, 59.49 down to 59.
        {"widths round to whole units",
         widths({{59.5f}, {59.49f}, {10}}),
         {70, 70 + 60 + 167, 70 + 60 + 167 + 59 + 167},
         {60 + 167, 59 + 167, 10 + 167}},
        // 630 - 101 = 529, 529 / 4 = 132 each; one unit is left over.
        {"an uneven spare leaves its remainder",
         widths({{25}, {25}, {25}, {26}}),
         {70, 227, 384, 541},
         {157, 157, 157, 158}},
        {"labels wider than the table share nothing",
         widths({{200}, {200}, {200}, {200}}),
         {70, 270, 470, 670},
         {200, 200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Columns columns = TournamentResultsDialog::layoutColumns(c.labels);
        // Ends the test here if the count is wrong, before the loop reads past the end of the
        // shorter list.
        ASSERT_EQ(columns.x.size(), c.x.size());
        for (size_t i = 0; i < c.x.size(); ++i) {
            // Exact comparison works because the positions are whole numbers, which a float of
            // this size holds without error.
            EXPECT_EQ(columns.x[i], c.x[i]) << i;
            EXPECT_EQ(columns.width[i], c.width[i]) << i;
        }
    }
}

// "Next Round" takes two things at once: a cell still unplayed and a player to follow. With either
// one missing, the button leads back to the menu.
TEST(TournamentTable, CellsAndTheButtonForEveryCase) {
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> rounds;
        // The index of the player to follow, or -1 if nobody does.
        int32_t next;
        const char* button;
    };
    const Case cases[] = {
        {"cells left and a next player", {{120, -1}, {0, -1}}, 1, "Next Round"},
        {"cells left but abandoned", {{120, -1}, {0, -1}}, -1, "Back To Menu"},
        {"every cell played", {{120, 5}, {0, 30}}, 2, "Back To Menu"},
        {"every cell played, final", {{120, 5}, {0, 30}}, -1, "Back To Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        screen.open();
        std::vector<int32_t> totals;
        for (const std::vector<int32_t>& row : c.rounds) {
            int32_t sum = 0;
            for (const int32_t s : row) {
                // An unplayed cell is stored as -1 and must not lower the sum: {120, -1} totals
                // 120, not 119.
                sum += s < 0 ? 0 : s;
            }
            totals.push_back(sum);
        }
        // Declared after the screen, so it is destroyed before the application and tables it was
        // built with.
        TournamentResultsDialog dialog(&screen.app, screen.state->getTournamentTables(),
                                       screen.state->getVisit(), totals, c.rounds, c.next);
        EXPECT_EQ(std::string(dialog.getButton()->getText().c_str()), c.button);
        std::vector<std::string> texts;
        for (const RefPtr<BWLabel>& label : dialog.getLabels()) {
            texts.push_back(label->getText().c_str());
        }
        const std::vector<std::string> header = {"Player", "Round 1", "Round 2", "Total Score"};
        // A header and two players, with four columns each. Later indices follow from that: 4 and
        // 8 start the players' rows.
        ASSERT_EQ(texts.size(), 12u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4), header);
        EXPECT_EQ(texts[4], "Player 1");
        EXPECT_EQ(texts[8], "Player 2");
        EXPECT_EQ(texts[9], "0") << "a turn of 0 shows 0";
        // An unplayed turn shows an empty cell, which keeps it apart from a turn that scored 0.
        EXPECT_EQ(texts[10], c.rounds[1][1] < 0 ? "" : std::to_string(c.rounds[1][1]));
        EXPECT_EQ(texts[11], std::to_string(totals[1]));
        // The rows 35 units apart from y 130.
        EXPECT_EQ(dialog.getLabels()[8]->getPosition().y, 130.0f + 2 * 35.0f);
        EXPECT_EQ(dialog.getButton()->getPosition().x, 520.0f);
        EXPECT_EQ(dialog.getButton()->getPosition().y, 450.0f);
        screen.close();
    }
}

// Plays a whole tournament of three turns, following the count of mouse captures through every
// change. The second pass adds a pause while the message is open.
TEST(TournamentTable, FromTableToMessageToTheNextTurn) {
    for (const bool pauseAtTheBox : {false, true}) {
        SCOPED_TRACE(pauseAtTheBox ? "paused at the box" : "straight on");
        TournamentScreen screen(3, 1);
        screen.open();
        screen.play();
        EXPECT_EQ(screen.app.m_capture, 1);
        // Kept only to compare with later, to see whether the game was replaced. It must not be
        // used once the turn has changed.
        Game* first = screen.game();
        ASSERT_TRUE(screen.loseTurn());
        EXPECT_EQ(screen.app.m_capture, 0) << "the table frees the mouse";
        EXPECT_EQ(std::string(screen.table()->getButton()->getText().c_str()), "Next Round");
        // Between turns an abandon changes nothing.
        screen.state->endGame();
        ASSERT_NE(screen.table(), nullptr);
        EXPECT_EQ(std::string(screen.table()->getButton()->getText().c_str()), "Next Round");

        screen.table()->getButton()->click(&screen.app, 1);
        EXPECT_EQ(screen.table(), nullptr);
        ASSERT_NE(screen.box(), nullptr);
        // Checks the wording through the static function and not the open box; the number passed
        // is the one shown, counted from 1.
        EXPECT_EQ(std::string(NextTourneyRoundHandler::messageFor(2).c_str()),
                  "It is Player 2's turn. Get ready!");
        EXPECT_EQ(screen.game(), first) << "the turn changes only with Ok";
        // An abandon while the message is open must leave it there, since the Ok that follows
        // still has to start the next turn.
        screen.state->endGame();
        if (pauseAtTheBox) {
            // Resuming must not leave an extra capture behind. If it did, the count after Ok would
            // be 2 instead of 1.
            screen.state->pause();
            ASSERT_TRUE(screen.state->isPaused());
            screen.state->resume();
        }
        screen.okToNextTurn();
        EXPECT_EQ(screen.box(), nullptr);
        EXPECT_NE(screen.game(), first);
        EXPECT_EQ(screen.app.m_capture, 1) << "held once again for the next turn";
        screen.play();
        ASSERT_FALSE(screen.game()->isEnded());

        // Player 3 of the round is announced, then player 1 would follow.
        ASSERT_TRUE(screen.loseTurn());
        screen.table()->getButton()->click(&screen.app, 1);
        screen.okToNextTurn();
        screen.play();
        ASSERT_TRUE(screen.loseTurn());
        // The third loss fills the last cell of the single round, so no turn is left to offer.
        EXPECT_EQ(std::string(screen.table()->getButton()->getText().c_str()), "Back To Menu");
        const std::vector<std::string> texts = screen.texts();
        // With three columns a row, index 3 opens the first player's row and index 9 the third's.
        EXPECT_EQ(texts[3], "Player 1");
        EXPECT_EQ(texts[9], "Player 3");
        // The final button closes the table without a message in between.
        screen.table()->getButton()->click(&screen.app, 1);
        EXPECT_EQ(screen.table(), nullptr);
        screen.close();
        EXPECT_EQ(screen.app.m_capture, 0);
    }
}

TEST(TournamentTable, AnAbandonShowsTheFinalTableOnceAndRemovesTheCannon) {
    // Two players and two rounds leave cells unplayed when the first turn is abandoned, so this
    // table is final because of the abandon and not because it is full.
    TournamentScreen screen(2, 2);
    screen.open();
    screen.play();
    // Taken during play, while the cannon still listens. One handler leaving and one arriving must
    // bring the count back to this value.
    const int inputs = screen.app.m_inputs;
    screen.state->endGame();
    ASSERT_NE(screen.table(), nullptr);
    EXPECT_EQ(std::string(screen.table()->getButton()->getText().c_str()), "Back To Menu");
    EXPECT_EQ(screen.app.m_inputs, inputs) << "the cannon's input left, the table's came";
    TournamentResultsDialog* table = screen.table();
    // Neither a second abandon nor the end of the game may build another table, which the
    // unchanged pointer shows.
    screen.state->endGame();
    screen.state->gameOver();
    EXPECT_EQ(screen.table(), table);
    screen.close();
}

TEST(TournamentTable, LeavingWithTheTableOrTheMessageOpenLeavesNothing) {
    for (const bool atTheBox : {false, true}) {
        SCOPED_TRACE(atTheBox ? "message" : "table");
        TournamentScreen screen(2, 1);
        screen.open();
        screen.play();
        ASSERT_TRUE(screen.loseTurn());
        if (atTheBox) {
            screen.table()->getButton()->click(&screen.app, 1);
            ASSERT_NE(screen.box(), nullptr);
        }
        screen.close();
        EXPECT_EQ(screen.table(), nullptr);
        EXPECT_EQ(screen.box(), nullptr);
        // A handler left registered would go on being called for a screen that is gone, so both
        // counts must fall to zero.
        EXPECT_EQ(screen.app.getDrawHandlerCount(), 0);
        EXPECT_EQ(screen.app.getInputHandlerCount(), 0);
        // One more step after closing gives anything still waiting a chance to run into the closed
        // screen.
        screen.app.step(16);
    }
}

TEST(SpiderScreen, TheWebAndTheSpiderHaveTheirSlotsAndThePointsShowWhilePlayRuns) {
    Screen screen(2, 1);
    screen.params.mode = GameModes::kSpider;
    // The pictures go into the theme before open(), so they are there when the screen sets itself
    // up.
    screen.app.m_theme->setImage(kImageWebBackdrop, 512, 512);
    screen.app.m_theme->setImage(kImageScoreWindow, 140, 70);
    screen.open();
    // Belongs to the screen and is used only up to close().
    BoardView* view = screen.state->getBoardView();
    EXPECT_TRUE(view->isLayerVisible(GameplayState::kWebSlot));
    EXPECT_TRUE(view->isLayerVisible(GameplayState::kSpiderSlot));
    EXPECT_EQ(screen.state->getSpiderScore(), nullptr) << "the points come with play";
    screen.play();
    ASSERT_NE(screen.state->getSpiderScore(), nullptr);
    EXPECT_EQ(screen.state->getSpiderScore()->getPanelPosition().x, 800.0f - 75.0f - 70.0f);
    EXPECT_EQ(screen.state->getSpiderScore()->getPanelPosition().y, 515.0f);
    screen.state->pause();
    // A pause hides the spider's layer and the resume below must bring it back, not just leave it
    // as it was.
    EXPECT_FALSE(view->isLayerVisible(GameplayState::kSpiderSlot));
    screen.state->resume();
    EXPECT_TRUE(view->isLayerVisible(GameplayState::kSpiderSlot));
    screen.close();
    EXPECT_EQ(screen.app.getDrawHandlerCount(), 0) << "the points went with the screen";
    EXPECT_EQ(screen.app.getInputHandlerCount(), 0) << "the spider's keys went with the rules";

    // Other modes leave both slots empty.
    Screen single;
    single.open();
    // Resuming is what shows the spider's layer again above, so here it makes sure that the same
    // call does not bring up a slot this mode never filled.
    single.state->resume();
    EXPECT_FALSE(single.state->getBoardView()->isLayerVisible(GameplayState::kWebSlot));
    EXPECT_FALSE(single.state->getBoardView()->isLayerVisible(GameplayState::kSpiderSlot));
    single.close();
}
