// The mulligan snapshot and the two end-of-level sequences on a headless
// game: what a mulligan brings back, when the rows turn to skulls, what the
// bonus tally adds, and that a host may delete the game from inside the
// sequence's last call.

#include "game/BoardRow.h"
#include "game/BonusTally.h"
#include "game/Skullifier.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/BoardFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lets a test choose the shot allowance directly. With no shot fired, that is also the number of
// shots left over, which the tally's bonus depends on.
class AllowanceRules : public FixtureRules {
public:
    AllowanceRules(const GameParams& params, int32_t allowance)
        : FixtureRules(params, {}), m_allowance(allowance) {}
    int32_t getShotAllowance() const override { return m_allowance; }

private:
    int32_t m_allowance;
};

// Counts the sequence calls; may delete the game from inside them, as the
// screen does when it leaves.
class SequenceHost : public RecordingGameHost {
public:
    void gameOver() override {
        ++m_gameOver;
        // The reset destroys the game whose sequence is making this very call. The count survives
        // because the host belongs to SequenceGame, not to the game.
        if (m_owner != nullptr) {
            m_owner->reset();
        }
    }
    void levelDone() override {
        ++m_levelDone;
        if (m_owner != nullptr) {
            m_owner->reset();
        }
    }
    // The pointer that owns the game, or null when the calls should only be counted. A test sets
    // it before it starts the sequence.
    std::unique_ptr<Game>* m_owner = nullptr;
    int m_gameOver = 0;
    int m_levelDone = 0;
};

struct SequenceGame {
    // The fixed seed goes to both the rules and the game, so each run of a test deals the same
    // pieces.
    explicit SequenceGame(int32_t allowance = 150) : services(new FakeGameServices) {
        GameParams params;
        params.difficulty = 2;
        params.seed = 12345;
        rules = RefPtr<AllowanceRules>::adopt(new AllowanceRules(params, allowance));
        game.reset(new Game(services.get(), &host, rules.get(), params.seed, 0));
        game->start();
    }
    // Steps in whole tens of milliseconds and so rounds up: run(100) takes ten steps, run(105)
    // would take eleven and cover 110 ms.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            services->step(10);
        }
    }
    Board* board() { return game->getBoard(); }
    // A row of one colour across the ceiling, the ends another colour so
    // that clearing the row drops nothing and leaves the level running.
    void fillRow0(uint8_t kind, uint8_t ends) {
        // fillRow0(1, 2) builds "2 1 1 ... 1 2 ". Each colour is written as one digit, so kind and
        // ends must stay in 0 to 9.
        std::string row;
        for (int32_t c = 0; c < board()->getColumns(); ++c) {
            const bool end = c == 0 || c == board()->getColumns() - 1;
            row += static_cast<char>('0' + (end ? ends : kind));
            row += ' ';
        }
        fillBoard(*board(), {row});
    }
    // Gives up after 1000 steps, 16 seconds of game time. A failed ASSERT here returns from this
    // helper alone, and the calling test goes on.
    void waitReady() {
        for (int i = 0; i < 1000 && !game->isCannonReady(); ++i) {
            services->step(16);
        }
        ASSERT_TRUE(game->isCannonReady());
    }

    // The order of these members matters: they are destroyed in reverse, so the game goes first,
    // while the services, host and rules it was given pointers to still exist.
    std::unique_ptr<FakeGameServices> services;
    SequenceHost host;
    RefPtr<AllowanceRules> rules;
    std::unique_ptr<Game> game;
};

// One character per stored row, '1' for a shifted one. It counts stored rows rather than visible
// ones, so a hidden row that came back with the wrong shift shows up too.
std::string shifts(const Board& board) {
    std::string out;
    for (int32_t r = 0; r < board.getStoredRows(); ++r) {
        out += board.isRowShifted(r) ? '1' : '0';
    }
    return out;
}

} // namespace

TEST(Mulligan, TakesBackAClearingShotAndReplaysTheSamePieces) {
    SequenceGame play;
    play.fillRow0(1, 2);
    play.waitReady();
    const std::string boardBefore = drawBoard(*play.board());
    const int32_t scoreBefore = play.game->getScore();
    const BloopDesc next = play.game->getNextPiece();
    // The cannon gets the row's inner colour so that the shot clears. It is set before fire(),
    // which is why the mulligan below must bring back kind 1 and not the piece that was dealt.
    play.game->setCannonPiece(BloopDesc(1, 0));
    play.game->fire();
    play.run(2000);
    play.waitReady();
    const std::string boardAfter = drawBoard(*play.board());
    const uint8_t nextAfter = play.game->getNextPiece().kind;
    ASSERT_NE(boardAfter, boardBefore) << "the shot should have cleared the row";
    ASSERT_GT(play.game->getScore(), scoreBefore);
    EXPECT_FALSE(play.game->isCheesy());

    // Twice: the snapshot stays until the next shot replaces it.
    for (int round = 0; round < 2; ++round) {
        play.game->mulligan();
        EXPECT_EQ(drawBoard(*play.board()), boardBefore) << "round " << round;
        EXPECT_EQ(play.game->getCannonPiece().kind, 1) << "round " << round;
        EXPECT_EQ(play.game->getNextPiece().kind, next.kind) << "round " << round;
        EXPECT_EQ(play.game->getScore(), scoreBefore) << "round " << round;
        EXPECT_TRUE(play.game->isCheesy());
    }

    // The generator came back too: the same shot gives the same pieces.
    play.game->fire();
    // The same wait as after the first shot, so that both boards are compared at rest.
    play.run(2000);
    play.waitReady();
    EXPECT_EQ(drawBoard(*play.board()), boardAfter);
    EXPECT_EQ(play.game->getNextPiece().kind, nextAfter);
}

TEST(Mulligan, DoesNothingBeforeTheFirstShotOrWhileOneFlies) {
    SequenceGame play;
    play.fillRow0(1, 2);
    play.waitReady();
    const std::string before = drawBoard(*play.board());
    play.game->mulligan();
    EXPECT_FALSE(play.game->isCheesy());
    // No shot has been fired, so there is nothing to go back to, and a mulligan without data must
    // not mark the game as cheesy.
    EXPECT_FALSE(play.game->getSnapshot().hasData());

    // Colour 3 matches neither the 1s nor the 2s of the row, so the piece sticks and the board
    // must differ once it lands.
    play.game->setCannonPiece(BloopDesc(3, 0));
    play.game->fire();
    // One short step leaves the piece in the air, which the next line confirms before the mulligan
    // is tried.
    play.services->step(16);
    ASSERT_FALSE(play.game->isCannonReady());
    play.game->mulligan();
    EXPECT_FALSE(play.game->isCheesy()) << "a piece in flight is never taken back";
    play.run(2000);
    EXPECT_NE(drawBoard(*play.board()), before);
}

TEST(Mulligan, RestoresTheShiftOfEveryStoredRowAfterARowWasInserted) {
    SequenceGame play;
    play.fillRow0(3, 4);
    play.waitReady();
    const std::string before = shifts(*play.board());
    const std::string boardBefore = drawBoard(*play.board());
    // Taken and restored by hand, with no shot between, so the inserted row is the one change to
    // undo.
    BoardSnapshot snapshot(play.game.get());
    play.board()->insertTopRow();
    // Guards the check below: if the insertion left the shifts as they were, their restoration
    // would prove nothing.
    ASSERT_NE(shifts(*play.board()), before);
    snapshot.restore(play.game.get());
    EXPECT_EQ(shifts(*play.board()), before);
    EXPECT_EQ(drawBoard(*play.board()), boardBefore);
}

TEST(Mulligan, SnapshotFileRoundTrips) {
    SequenceGame play;
    play.fillRow0(5, 6);
    BoardSnapshot snapshot(play.game.get());
    const char* folder = std::getenv("XDG_DATA_HOME");
    const String path((std::string(folder != nullptr ? folder : "/tmp") + "/snapshot.bin").c_str());
    ASSERT_TRUE(snapshot.save(path));
    // A fresh snapshot, so whatever matches below can have come only from the file.
    BoardSnapshot loaded;
    ASSERT_TRUE(loaded.load(path));
    ASSERT_EQ(loaded.getRows(), snapshot.getRows());
    ASSERT_EQ(loaded.getColumns(), snapshot.getColumns());
    for (int32_t r = 0; r < snapshot.getRows(); ++r) {
        for (int32_t c = 0; c < snapshot.getColumns(); ++c) {
            EXPECT_EQ(loaded.kindAt(r, c), snapshot.kindAt(r, c));
        }
    }
    // A file that cannot be opened makes load() return false.
    EXPECT_FALSE(BoardSnapshot().load(String("/nonexistent/snapshot.bin")));
}

TEST(Skullifier, TurnsRowsBottomUpThenEndsAfterFiveSeconds) {
    SequenceGame play;
    std::vector<std::string> picture(5, "1 2 3 4 5 6 7 1");
    fillBoard(*play.board(), picture);
    // Five filled rows are numbered 0 to 4, so the lowest is 4.
    const int32_t lowest = play.board()->getLowestRow();
    ASSERT_EQ(lowest, 4);
    const RefPtr<Skullifier> skulls =
        RefPtr<Skullifier>::adopt(new Skullifier(play.services.get(), &play.host, play.board()));
    // The k-th row from the bottom (from 1) turns once more than k x 70 ms
    // have passed.
    struct Case {
        uint32_t ms;
        int32_t turnedRows;
    };
    // The times are totals since the sequence began, not steps, and must rise. At 141 ms, 141 > 2
    // x 70, so two rows have turned: r > 4 - 2 holds for rows 3 and 4. At exactly 140 ms there is
    // still one.
    for (const Case& c :
         {Case{0, 0}, Case{70, 0}, Case{71, 1}, Case{140, 1}, Case{141, 2}, Case{351, 5}}) {
        skulls->update(nullptr, c.ms);
        for (int32_t r = 0; r <= lowest; ++r) {
            const bool turned = r > lowest - c.turnedRows;
            // The first cell stands for its whole row.
            EXPECT_EQ(play.board()->cellAt(r, 0)->desc.kind == BloopDesc::kSkull, turned)
                << "row " << r << " at " << c.ms << " ms";
        }
    }
    // At 351 ms the fifth row has turned, as 351 > 5 x 70. The sequence then counts as inactive,
    // though gameOver() is still to come.
    EXPECT_FALSE(skulls->isActive());
    // This limit is strict too: nothing at 5000 ms, the call at 5001.
    skulls->update(nullptr, 5000);
    EXPECT_EQ(play.host.m_gameOver, 0);
    skulls->update(nullptr, 5001);
    EXPECT_EQ(play.host.m_gameOver, 1);
}

TEST(Skullifier, AReleaseTurnsTheRestAndASecondEndsIt) {
    SequenceGame play;
    fillBoard(*play.board(), std::vector<std::string>(4, "1 2 3 4"));
    const RefPtr<Skullifier> skulls =
        RefPtr<Skullifier>::adopt(new Skullifier(play.services.get(), &play.host, play.board()));
    // This sequence was not started by lose(), so the test lists it for updates itself, and step()
    // can then drive it.
    play.services->addUpdateHandler(skulls.get());
    play.services->addInputHandler(skulls.get());
    // Presses, moves and releases never get past it.
    EXPECT_TRUE(skulls->keyDown(nullptr, 27, 0, 0));
    EXPECT_TRUE(skulls->mouseMove(nullptr, 1, 1, 5, 0));
    EXPECT_TRUE(skulls->mouseDown(nullptr, 1, 0));
    // The first release. The key press, move and button press before it were swallowed without
    // counting as one.
    EXPECT_TRUE(skulls->mouseUp(nullptr, 1, 0));
    EXPECT_FALSE(skulls->isActive());
    // The top row is the last to turn, so a skull here shows that the release turned the rows
    // below as well.
    EXPECT_EQ(play.board()->cellAt(0, 0)->desc.kind, BloopDesc::kSkull);
    play.services->step(10);
    EXPECT_EQ(play.host.m_gameOver, 0);
    // The second release may come from another device than the first: here a key follows the mouse
    // button.
    EXPECT_TRUE(skulls->keyUp(nullptr, 32, ' ', 0));
    // Read after the release and before the step, so the drop by one shows the sequence taking
    // itself off the list during the update that ends it.
    const int32_t before = play.services->getUpdateHandlerCount();
    play.services->step(10);
    EXPECT_EQ(play.host.m_gameOver, 1);
    EXPECT_EQ(play.services->getUpdateHandlerCount(), before - 1);
}

TEST(Skullifier, ALossRunsItAndTheHostMayDeleteTheGameInsideGameOver) {
    SequenceGame play;
    fillBoard(*play.board(), {"1 2"});
    play.host.m_owner = &play.game;
    play.game->lose();
    // The sequence can be asked for only now: once gameOver() has run, play.game is null.
    ASSERT_NE(play.game->getSkullifier(), nullptr);
    // A key during the sequence reaches nothing behind it.
    play.services->queueKeyUp(27);
    // Goes past the 5000 ms at which the sequence ends by itself.
    play.run(5100);
    EXPECT_EQ(play.host.m_gameOver, 1);
    EXPECT_EQ(play.game, nullptr);
    // Steps on with the game gone. A handler still listed would be called after its owner was
    // destroyed, so the count must be zero.
    play.run(100);
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
}

TEST(BonusTally, AddsTheClearBonusAndTheBonusForShotsLeft) {
    struct Case {
        int32_t allowance;
        int32_t shotBonus;
    };
    // With no shot fired the allowance is what is left over: 130 left is
    // the 20-of-150 game, none left the 160-of-150 one.
    for (const Case& c : {Case{130, 13000}, Case{0, 100}}) {
        SequenceGame play(c.allowance);
        const RefPtr<BonusTally> tally =
            RefPtr<BonusTally>::adopt(new BonusTally(&play.host, play.game.get()));
        const int32_t start = play.game->getScore();
        struct Step {
            uint32_t ms;
            int32_t clear, shots, bonus;
        };
        // A value of -1 means the line has not come up yet. The three lines appear once 1500, 3000
        // and 4500 ms have passed: the clear bonus, the shots fired and the bonus for those left.
        for (const Step& s : {Step{1500, -1, -1, -1}, Step{1501, 1000, -1, -1},
                              Step{3001, 1000, 0, -1}, Step{4501, 1000, 0, c.shotBonus}}) {
            tally->update(nullptr, s.ms);
            EXPECT_EQ(tally->getClearBonus(), s.clear) << s.ms;
            EXPECT_EQ(tally->getShots(), s.shots) << s.ms;
            EXPECT_EQ(tally->getShotBonus(), s.bonus) << s.ms;
        }
        // Both bonuses go into the game's own score: 14000 more with 130 shots left, 1100 more
        // with none.
        EXPECT_EQ(play.game->getScore(), start + 1000 + c.shotBonus);
        tally->update(nullptr, 8000);
        EXPECT_EQ(play.host.m_levelDone, 0);
        // The end is strict as well: levelDone() comes after 8000 ms, not at it.
        tally->update(nullptr, 8001);
        EXPECT_EQ(play.host.m_levelDone, 1);
    }
}

TEST(BonusTally, FirstReleaseShowsAllSecondEndsAndKeysStopThere) {
    SequenceGame play;
    const RefPtr<BonusTally> tally =
        RefPtr<BonusTally>::adopt(new BonusTally(&play.host, play.game.get()));
    EXPECT_TRUE(tally->keyDown(nullptr, 27, 0, 0));
    EXPECT_TRUE(tally->mouseMove(nullptr, 0, 0, 3, 0));
    // The first release; the press and the move before it are taken but do not count.
    EXPECT_TRUE(tally->mouseUp(nullptr, 1, 0));
    // Only 10 ms in, long before the first line is due at 1500, yet all three are filled in
    // because of the release.
    tally->update(nullptr, 10);
    EXPECT_EQ(tally->getClearBonus(), 1000);
    EXPECT_EQ(tally->getShots(), 0);
    EXPECT_EQ(tally->getShotBonus(), play.game->getShotBonus());
    EXPECT_EQ(play.host.m_levelDone, 0);
    EXPECT_TRUE(tally->keyUp(nullptr, 32, ' ', 0));
    // The second release ends the tally at this update, without waiting for the 8000 ms.
    tally->update(nullptr, 20);
    EXPECT_EQ(play.host.m_levelDone, 1);
}

TEST(BonusTally, AWinRunsItAndTheHostMayDeleteTheGameInsideLevelDone) {
    SequenceGame play;
    play.host.m_owner = &play.game;
    play.game->win();
    ASSERT_NE(play.game->getBonusTally(), nullptr);
    // levelWon comes at once from win(), whereas levelDone() waits until the tally is over.
    EXPECT_EQ(play.host.levelWonCalls(), 1);
    play.run(8100);
    EXPECT_EQ(play.host.m_levelDone, 1);
    EXPECT_EQ(play.game, nullptr);
    EXPECT_EQ(play.services->getUpdateHandlerCount(), 0);
}

TEST(EndSequences, AGameDeletedWhileOneRunsDetachesIt) {
    for (const bool won : {false, true}) {
        SequenceGame play;
        fillBoard(*play.board(), {"1 2"});
        won ? play.game->win() : play.game->lose();
        // Long enough for the sequence to be under way, far too short for either to finish.
        play.run(100);
        play.game.reset();
        // Outlasts both sequences, 5000 ms for the skulls and 8000 for the tally, so one that was
        // still attached would have reached the host by now.
        play.run(9000);
        EXPECT_EQ(play.host.m_gameOver + play.host.m_levelDone, 0) << won;
        EXPECT_EQ(play.services->getUpdateHandlerCount(), 0) << won;
    }
}
