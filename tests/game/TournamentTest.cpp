// The Tournament: the order of turns and their titles, the same board for
// every player of a round, the scores of turns and their totals, and the
// end of a tournament, which must show its final table once however the
// last turn ends.

#include "game/Board.h"
#include "game/Game.h"
#include "game/RulesFactory.h"
#include "game/TournamentRules.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingGameHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// These tests drive the tournament rules in two ways: by hand, with a fresh game for each turn and
// direct calls for its end, or through a runner that plays on its own clock. By hand, a turn is
// begun, ended with a call to the rules and followed by nextLevel, which moves on to the next
// player. The rules outlive the games, so turn order, boards and totals carry over in them.
// Results are read from the recording host, whose score tables name the next player counting from
// 1, or -1 on the final table.
GameParams tournament(int32_t players, int32_t rounds) {
    GameParams params;
    params.players = 1;
    params.mode = GameModes::kTournament;
    params.difficulty = 5;
    params.seed = 999;
    params.tournamentPlayers = players;
    params.tournamentRounds = rounds;
    params.customRows = 6;
    params.customColumns = 8;
    params.customStartingRows = 3;
    params.customSkulls = 0;
    params.customDangerSteps = 3;
    return params;
}

// The rules with a game per turn, as the screen makes them: each turn's
// game is seeded with its own number, the first with the game number.
struct Turns {
    explicit Turns(const GameParams& params)
        : host(params.getGameTypeKey()),
          rules(RefPtr<TournamentRules>::adopt(new TournamentRules(params))) {}
    // The new game is built before reset destroys the old one, so a pointer from an earlier begin
    // dangles after the next. The rules stay the same object throughout.
    Game* begin(uint32_t seed) {
        game.reset(new Game(&services, &host, rules.get(), seed, 0));
        return game.get();
    }

    // The game holds pointers to the three members above it. Members are destroyed in reverse
    // order, so game must stay last to go first.
    FakeGameServices services;
    RecordingGameHost host;
    RefPtr<TournamentRules> rules;
    std::unique_ptr<Game> game;
};

// Joins a row with spaces and writes a negative score as a dash, the mark of a turn without a
// recorded score. A played turn of 0 stays "0", so {100, -1} gives "100 -".
std::string rowText(const std::vector<int32_t>& scores) {
    std::string text;
    for (const int32_t s : scores) {
        text += (text.empty() ? "" : " ") + (s < 0 ? std::string("-") : std::to_string(s));
    }
    return text;
}

GameRunSetup runnerSetup(int32_t players, int32_t rounds) {
    GameRunSetup setup;
    setup.params = tournament(players, rounds);
    setup.magicChance = 0;
    return setup;
}

} // namespace

TEST(TournamentOrder, EveryPlayerOfEveryRoundInTurn) {
    struct Case {
        int32_t players, rounds;
        int32_t turns;
    };
    // The last two cases ask for counts out of range, and both must still come to 8 turns: 1 x 9
    // as 2 players by 4 rounds would, and 12 x 0 as 8 players by 1 round would.
    const Case cases[] = {{2, 1, 2}, {3, 2, 6}, {8, 4, 32}, {1, 9, 8}, {12, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " x " + std::to_string(c.rounds));
        Turns t(tournament(c.players, c.rounds));
        std::vector<std::string> titles;
        for (;;) {
            t.begin(static_cast<uint32_t>(titles.size()));
            titles.push_back(t.rules->getTitle().c_str());
            // Asked before moving on, so the last turn's title is already in the list when the
            // loop ends.
            if (!t.rules->hasNextLevel()) {
                break;
            }
            t.rules->nextLevel();
        }
        // Fatal on a mismatch, because the indexes below rely on the length.
        ASSERT_EQ(static_cast<int32_t>(titles.size()), c.turns);
        // Taken from the rules and not from the case, since the two differ where the requested
        // count is out of range.
        const int32_t players = t.rules->getPlayers();
        EXPECT_EQ(titles.front(), "Player 1 Round 1");
        // A single round has no title at index players. With 3 x 2, index 2 is "Player 3 Round 1"
        // and index 3 is "Player 1 Round 2".
        if (c.turns > players) {
            // After the last player of a round comes player 1 of the next.
            EXPECT_EQ(titles[static_cast<size_t>(players - 1)],
                      "Player " + std::to_string(players) + " Round 1");
            EXPECT_EQ(titles[static_cast<size_t>(players)], "Player 1 Round 2");
        }
        EXPECT_EQ(titles.back(), "Player " + std::to_string(players) + " Round " +
                                     std::to_string(t.rules->getRounds()));
    }
}

TEST(TournamentDeal, EveryPlayerOfARoundGetsTheFirstPlayersBoard) {
    Turns t(tournament(3, 2));
    std::vector<std::string> boards;
    std::vector<std::string> queues;
    // Turns 0 to 2 are round 1, and turns 3 and 4 open round 2. Every seed differs, so equal
    // boards can only come from the rules overriding a turn's own seed. The first is 999, the
    // number in the parameters, which the Single Game comparison below needs.
    for (const uint32_t seed : {999u, 5u, 77u, 4242u, 31u}) {
        Game* game = t.begin(seed);
        boards.push_back(drawBoard(*game->getBoard()));
        // The pieces must match as well as the board, or players of one round would not face the
        // same task.
        queues.push_back(std::to_string(game->getCannonPiece().kind) + "/" +
                         std::to_string(game->getNextPiece().kind));
        t.rules->nextLevel();
    }
    EXPECT_EQ(boards[1], boards[0]);
    EXPECT_EQ(boards[2], boards[0]);
    EXPECT_EQ(queues[1], queues[0]);
    EXPECT_EQ(queues[2], queues[0]);
    EXPECT_NE(boards[3], boards[0]) << "round 2 is seeded anew";
    EXPECT_EQ(boards[4], boards[3]);
    // Round 1 deals the Single Game's board of that number.
    GameRunSetup single;
    single.params = tournament(3, 2);
    single.params.mode = GameModes::kSingleGame;
    GameRunner runner(single);
    EXPECT_EQ(drawBoard(*runner.game()->getBoard()), boards[0]);
}

TEST(TournamentScores, TurnsRunOnFromTheirTotalsAndLostBoardsCount) {
    Turns t(tournament(2, 2));
    // Round 1: player 1 loses with 100, player 2 loses with nothing.
    t.begin(1)->addScore(100);
    t.rules->gameOver(&t.services, t.game.get(), &t.host, nullptr, false);
    t.rules->nextLevel();
    // Player 2 starts from their own total of 0, not from the 100 player 1 has just made.
    EXPECT_EQ(t.begin(2)->getScore(), 0);
    t.rules->gameOver(&t.services, t.game.get(), &t.host, nullptr, false);
    t.rules->nextLevel();
    // Round 2: player 1 starts at 100 and clears the board with 50 more.
    EXPECT_EQ(t.begin(3)->getScore(), 100);
    // The game now stands at 150, but the round must record only the 50 gained since the turn
    // began.
    t.game->addScore(50);
    t.rules->levelDone(&t.services, t.game.get(), &t.host);
    t.rules->nextLevel();
    t.begin(4)->addScore(7);
    t.rules->gameOver(&t.services, t.game.get(), &t.host, nullptr, false);

    const std::vector<RecordingGameHost::Table>& tables = t.host.tables();
    ASSERT_EQ(tables.size(), 4u);
    // The next player named by each table in turn; -1 says that nobody follows.
    const int32_t next[] = {2, 1, 2, -1};
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].nextPlayer, next[i]) << i;
    }
    const RecordingGameHost::Table& last = tables.back();
    EXPECT_EQ(rowText(last.roundScores[0]), "100 50");
    EXPECT_EQ(rowText(last.roundScores[1]), "0 7") << "a turn of 0 is played, not empty";
    // The first table still shows player 2 with no turn played, as it stood after player 1's first
    // turn.
    EXPECT_EQ(rowText(tables[0].roundScores[1]), "- -");
    // Every turn has been played by now, so no negative mark spoils the sums: 100 + 50 = 150 and 0
    // + 7 = 7.
    for (size_t p = 0; p < last.totals.size(); ++p) {
        int32_t sum = 0;
        for (const int32_t s : last.roundScores[p]) {
            sum += s;
        }
        EXPECT_EQ(last.totals[p], sum) << p;
    }
    EXPECT_EQ(t.host.disableControlCalls(), 1) << "only before the final table";
    EXPECT_EQ(t.host.askHighScoreCalls(), 0);
    EXPECT_EQ(t.host.afterHighScoreCalls(), 0) << "the final table's button goes back";
}

TEST(TournamentEnd, AnAbandonWithAShotInFlightShowsOneFinalTable) {
    GameRunner runner(runnerSetup(2, 1));
    std::string error;
    ASSERT_TRUE(runner.fire(&error)) << error;
    Game* game = runner.game();
    ASSERT_TRUE(game->isCannonReady());
    // Fired on the game itself with no wait before the abandon, so the shot is still under way
    // when the turn ends.
    game->arm();
    game->fire();
    runner.abandon();
    ASSERT_EQ(runner.host().tables().size(), 1u);
    EXPECT_EQ(runner.host().tables()[0].nextPlayer, -1);
    EXPECT_EQ(rowText(runner.host().tables()[0].roundScores[0]), "-")
        << "the abandoned turn's points are not recorded";
    EXPECT_TRUE(game->isEnded());
    EXPECT_FALSE(game->isCannonReady());
    // The shot lands on an ended game: no win, no loss, no second table.
    runner.wait(5000);
    // The same game object shows that the runner began no further turn.
    EXPECT_EQ(runner.game(), game);
    EXPECT_EQ(runner.host().tables().size(), 1u);
    EXPECT_EQ(runner.host().levelWonCalls(), 0);
    EXPECT_EQ(game->getSkullifier(), nullptr);
    // Late endings of either kind must add neither a table nor a second disabling of the controls.
    runner.abandon();
    runner.gameOver();
    EXPECT_EQ(runner.host().tables().size(), 1u);
    EXPECT_EQ(runner.host().disableControlCalls(), 1);
    EXPECT_TRUE(runner.isOver());
}

TEST(TournamentEnd, AnEndedTurnIgnoresAbandonsAndTheNextTurnTakesOne) {
    GameRunner runner(runnerSetup(3, 1));
    // Player 1's board is cleared: during the tally an abandon does nothing.
    runner.game()->win();
    // Long enough to be inside the tally but not past it, as the empty table list below confirms.
    runner.wait(1000);
    runner.abandon();
    EXPECT_TRUE(runner.host().tables().empty());
    runner.wait(10000);
    ASSERT_EQ(runner.host().tables().size(), 1u) << "the table after the tally";
    EXPECT_EQ(runner.host().tables()[0].nextPlayer, 2);
    // Player 2 loses: during the skulls an abandon does nothing.
    ASSERT_FALSE(runner.game()->isEnded());
    // Fetched from the runner again, because the game won above has ended and this turn has its
    // own.
    runner.game()->lose();
    runner.abandon();
    runner.wait(10000);
    // Exactly two tables: the loss gave one, and the abandon during it gave none.
    ASSERT_EQ(runner.host().tables().size(), 2u);
    EXPECT_EQ(runner.host().tables()[1].nextPlayer, 3);
    // Player 3 can still give up.
    ASSERT_FALSE(runner.game()->isEnded());
    runner.abandon();
    ASSERT_EQ(runner.host().tables().size(), 3u);
    EXPECT_EQ(runner.host().tables()[2].nextPlayer, -1);
    // Rows count from 0 while nextPlayer counts from 1, so index 2 is player 3.
    EXPECT_EQ(rowText(runner.host().tables()[2].roundScores[2]), "-");
    EXPECT_EQ(runner.host().disableControlCalls(), 1);
    EXPECT_EQ(runner.host().askHighScoreCalls(), 0);
}

TEST(TournamentEnd, TheFinalTableShowsOnceWhateverFollows) {
    Turns t(tournament(2, 1));
    t.begin(1);
    // Player 1's turn is skipped without reporting an end, so it leaves no table and the only one
    // counted below is the final one.
    t.rules->nextLevel();
    t.begin(2);
    t.rules->levelDone(&t.services, t.game.get(), &t.host);
    EXPECT_EQ(t.host.nextLevelCalls(), 1) << "no next turn: the host ends the game as won";
    // The final table comes from this call. Clearing the last board only passed control to the
    // host, which would otherwise have nothing to show at the end.
    t.rules->gameOver(&t.services, t.game.get(), &t.host, nullptr, true);
    ASSERT_EQ(t.host.tables().size(), 1u);
    EXPECT_EQ(t.host.tables()[0].nextPlayer, -1);
    // Each of the three ways to end a turn is tried again after the final table. The host's next
    // level count must stay at 1 too, so a repeated levelDone has to be silent.
    t.rules->levelDone(&t.services, t.game.get(), &t.host);
    t.rules->gameOver(&t.services, t.game.get(), &t.host, nullptr, false);
    t.rules->gameAbandoned(&t.services, t.game.get(), &t.host, nullptr);
    EXPECT_EQ(t.host.tables().size(), 1u);
    EXPECT_EQ(t.host.disableControlCalls(), 1);
    EXPECT_EQ(t.host.nextLevelCalls(), 1);
}
