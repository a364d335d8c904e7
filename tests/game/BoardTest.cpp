/*
 * Checks Board by drawing small positions with fillBoard, changing them through the public calls
 * and comparing counts, group pointers and geometry with values worked out by hand. After many of
 * the changes checkBoardInvariants looks over the whole position and returns an empty string when
 * it holds; its second argument also demands that pieces hang from something. Boards are built
 * with a null first argument, and a recording listener stands in where notifications matter. The
 * later tests cover the invariant checker itself, the scoring functions and the preconditions that
 * end the program.
 */
#include "game/Board.h"
#include "core/Geometry.h"
#include "core/MersenneTwister.h"
#include "game/Scoring.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardInvariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Keeps one entry per notification in two parallel vectors, so a test can check how many arrived,
// what each reported and what the board held then.
class RecordingListener : public BoardChangedHandler {
public:
    void boardChanged(Board* board, float insertedRows) override {
        calls.push_back(insertedRows);
        // Read during the callback, not afterwards: a notification sent halfway through a change
        // would show up here as a wrong count.
        piecesSeen.push_back(board->getPieceCount());
    }
    std::vector<float> calls;
    std::vector<int32_t> piecesSeen;
};

// Touching pieces of one kind share a group, so this number shows merges and splits that a piece
// count can't.
int32_t groupCount(const Board& board) {
    return static_cast<int32_t>(board.getGroups().size());
}

} // namespace

TEST(Board, NewBoardHasTwoHiddenRowsAndAlternatingShift) {
    Board board(nullptr, 10, 8);
    EXPECT_EQ(board.getRows(), 10);
    EXPECT_EQ(board.getStoredRows(), 12);
    EXPECT_EQ(board.getColumns(), 8);
    for (int32_t r = 0; r < board.getStoredRows(); ++r) {
        EXPECT_EQ(board.isRowShifted(r), r % 2 == 1) << "row " << r;
    }
    EXPECT_EQ(board.getLowestRow(), 0);
    EXPECT_FALSE(board.overflow());
    // Eight squares of 64 are 512, plus 32 for the half square by which shifted rows stick out.
    // The height is 10 * 64, without the two hidden rows.
    EXPECT_EQ(board.getPixelWidth(), 544);
    EXPECT_EQ(board.getPixelHeight(), 640);
    // The row limit is the stored count: rows 10 and 11 are hidden but real, and 12 is the first
    // that gives null.
    EXPECT_EQ(board.cellAt(12, 0), nullptr);
    EXPECT_EQ(board.cellAt(0, 8), nullptr);
    EXPECT_EQ(board.cellAt(-1, 0), nullptr);
    // FLT_MAX is the answer for a ray that meets no piece.
    EXPECT_EQ(board.rayHitDistance(Vector3(100, 500), Vector3(0, -1)), FLT_MAX);
}

// Slots 0 and 1 are the row above, 2 and 3 left and right, 4 and 5 the row below. In the pairs
// above and below, the side column comes first and the cell's own column second. Slots keep their
// place when a neighbour is missing; they are null, not closed up.
TEST(Board, NeighbourSlots) {
    Board board(nullptr, 4, 4);
    struct Case {
        int32_t row, col;
        // Six (row, col) pairs; -9 marks a slot outside the grid.
        int32_t slots[6][2];
    };
    const Case cases[] = {
        // Unshifted row: the side column is to the left.
        {2, 1, {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {3, 0}, {3, 1}}},
        {2, 0, {{-9, -9}, {1, 0}, {-9, -9}, {2, 1}, {-9, -9}, {3, 0}}},
        // Shifted row: the side column is to the right.
        {1, 0, {{0, 1}, {0, 0}, {-9, -9}, {1, 1}, {2, 1}, {2, 0}}},
        {1, 3, {{-9, -9}, {0, 3}, {1, 2}, {-9, -9}, {-9, -9}, {2, 3}}},
        // Top row has nothing above, the last hidden row nothing below.
        {0, 2, {{-9, -9}, {-9, -9}, {0, 1}, {0, 3}, {1, 1}, {1, 2}}},
        {5, 1, {{4, 2}, {4, 1}, {5, 0}, {5, 2}, {-9, -9}, {-9, -9}}},
    };
    for (const Case& c : cases) {
        BoardCell* out[6];
        board.neighbours(c.row, c.col, out, 0);
        for (int slot = 0; slot < 6; ++slot) {
            const BoardCell* expected =
                c.slots[slot][0] == -9 ? nullptr : board.cellAt(c.slots[slot][0], c.slots[slot][1]);
            EXPECT_EQ(out[slot], expected)
                << "cell (" << c.row << ", " << c.col << ") slot " << slot;
        }
    }
}

TEST(Board, NeighbourKindFilterKeepsOnlyThatKind) {
    Board board(nullptr, 4, 4);
    fillBoard(board, {"1 2 . .", " 3 . . ."});
    BoardCell* out[6];
    // Cell (1, 0) is in a shifted row, so slot 0 is (0, 1), which holds the 2, and slot 1 is (0,
    // 0), which holds the 1.
    board.neighbours(1, 0, out, 2);
    EXPECT_EQ(out[0], board.cellAt(0, 1));
    EXPECT_EQ(out[1], nullptr); // kind 1 filtered out
    EXPECT_EQ(out[3], nullptr); // free cell filtered out
    board.neighbours(1, 0, out, 0);
    EXPECT_EQ(out[3], board.cellAt(1, 1)); // free cells are neighbours without a filter
}

TEST(Board, PlacingBetweenGroupsMergesThem) {
    Board board(nullptr, 6, 6);
    fillBoard(board, {"1 1 . 1 1 2"});
    EXPECT_EQ(groupCount(board), 3);
    // The new piece joins two pairs into one group of 2 + 1 + 2 = 5; the 2 at the end stays its
    // own group, which leaves two.
    board.addPiece(0, 2, BloopDesc(1, 0));
    EXPECT_EQ(groupCount(board), 2);
    EXPECT_EQ(board.cellAt(0, 0)->group, board.cellAt(0, 4)->group);
    EXPECT_EQ(board.cellAt(0, 0)->group->size(), 5);
    EXPECT_EQ(checkBoardInvariants(board, true), "");
}

TEST(Board, RemovingTheMiddleSplitsALine) {
    Board board(nullptr, 6, 6);
    fillBoard(board, {"3 3 3 . . ."});
    ASSERT_EQ(groupCount(board), 1);
    board.removePiece(0, 1);
    EXPECT_EQ(groupCount(board), 2);
    EXPECT_NE(board.cellAt(0, 0)->group, board.cellAt(0, 2)->group);
    EXPECT_EQ(board.countOfKind(3), 2);
    EXPECT_EQ(board.getPieceCount(), 2);
    EXPECT_EQ(checkBoardInvariants(board, true), "");
}

TEST(Board, SplitAcrossRowsKeepsTheOtherGroupsAlone) {
    Board board(nullptr, 6, 5);
    fillBoard(board, {"4 4 2 2 .", " . 4 . 2 .", "4 4 . . ."});
    // Kept as a pointer so that the check below proves the group object itself survived, not that
    // an equal one was built.
    const BloopGroup* twos = board.cellAt(0, 2)->group;
    board.removePiece(1, 1); // the bridge between the two 4-pairs
    EXPECT_NE(board.cellAt(0, 0)->group, board.cellAt(2, 0)->group);
    EXPECT_EQ(board.cellAt(0, 2)->group, twos);
    // Hanging is not demanded here: with the bridge gone, the lower pair of 4s touches nothing
    // above it.
    EXPECT_EQ(checkBoardInvariants(board, false), "");
}

// Putting a 2 over the middle 1 must also take the old piece out of its group. The line becomes 1
// 2 1: still three pieces, but three groups.
TEST(Board, OccupiedCellIsReplacedNotDoubled) {
    Board board(nullptr, 4, 4);
    fillBoard(board, {"1 1 1 ."});
    board.addPiece(0, 1, BloopDesc(2, 0));
    EXPECT_EQ(board.countOfKind(1), 2);
    EXPECT_EQ(board.countOfKind(2), 1);
    EXPECT_EQ(board.getPieceCount(), 3);
    EXPECT_EQ(groupCount(board), 3);
    EXPECT_EQ(checkBoardInvariants(board, true), "");
}

// An empty board reports its lowest row in two ways: 0 when new or emptied by removePiece, -1 when
// emptied by removeGroup. Code that tests for emptiness should use the piece count instead.
TEST(Board, LowestRowAfterRemovals) {
    Board board(nullptr, 6, 4);
    fillBoard(board, {"1 . . .", " 1 . . .", "1 . . ."});
    EXPECT_EQ(board.getLowestRow(), 2);
    board.removePiece(2, 0);
    EXPECT_EQ(board.getLowestRow(), 1);
    board.removePiece(1, 0);
    board.removePiece(0, 0);
    EXPECT_EQ(board.getLowestRow(), 0); // emptied piece by piece

    fillBoard(board, {"1 . . .", " 1 . . .", "1 . . ."});
    // The three 1s touch across the rows and form one group, so this single call clears the board.
    board.removeGroup(board.cellAt(0, 0)->group);
    EXPECT_EQ(board.getLowestRow(), -1); // emptied by a group removal
    EXPECT_EQ(board.getPieceCount(), 0);
}

// With four visible rows, row 3 still fits and row 4, the first hidden one, overflows. A lowered
// ceiling counts as rows too: a piece in row 1 under two drops sits at 1 + 2 = 3, and the third
// drop takes it to 4.
TEST(Board, OverflowByHiddenRowOrCeiling) {
    Board board(nullptr, 4, 4);
    board.addPiece(3, 0, BloopDesc(1, 0));
    EXPECT_FALSE(board.overflow());
    board.addPiece(4, 0, BloopDesc(1, 0));
    EXPECT_TRUE(board.overflow());

    Board pressed(nullptr, 4, 4);
    pressed.addPiece(1, 0, BloopDesc(1, 0));
    pressed.dropCeiling();
    pressed.dropCeiling();
    EXPECT_FALSE(pressed.overflow());
    pressed.dropCeiling();
    EXPECT_TRUE(pressed.overflow());
}

TEST(Board, DetachFloatingFollowsChainsOfAnyKind) {
    Board board(nullptr, 6, 5);
    fillBoard(board, {"1 . . . .", " 2 . . . .", "3 . . 5 .", " 4 . . 6 ."});
    Board::GroupList list;
    for (BloopGroup* group : board.getGroups()) {
        list.push_back(group);
    }
    // The list goes in holding all the groups and comes back with the loose ones. 1, 2, 3 and 4
    // hang in a chain of different kinds; 5 and 6 touch each other but nothing that reaches the
    // ceiling.
    board.detachFloating(list);
    ASSERT_EQ(list.size(), 2u);
    for (const BloopGroup* group : list) {
        EXPECT_TRUE(group->getKind() == 5 || group->getKind() == 6);
    }
}

TEST(Board, ConnectedGroupsExcludesTheStartingGroup) {
    Board board(nullptr, 6, 5);
    fillBoard(board, {"1 1 2 . .", " . 3 . . .", ". . . 4 ."});
    // The test clears the visited marks itself before it starts the search.
    board.clearVisited();
    Board::GroupList list;
    BloopGroup* ones = board.cellAt(0, 0)->group;
    // The 3 touches both the 1s and the 2, yet each neighbour is listed once. The 4 touches none
    // of them and stays out.
    board.connectedGroups(list, ones);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), ones), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), board.cellAt(0, 2)->group), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), board.cellAt(1, 1)->group), 1);
}

TEST(Board, NotificationsOutsideAndInsideBatches) {
    Board board(nullptr, 6, 5);
    const RefPtr<RecordingListener> listener =
        RefPtr<RecordingListener>::adopt(new RecordingListener);
    board.addListener(listener.get());

    board.addPiece(0, 0, BloopDesc(1, 0));
    EXPECT_EQ(listener->calls.size(), 1u);

    // A dot leaves its cell as it was, so the 1 placed at (0, 0) stays and the row becomes one
    // group of five.
    fillBoard(board, {". 1 1 1 1"});
    EXPECT_EQ(listener->calls.size(), 2u); // one batch, one notification

    // Removing from inside a group re-places the rest without telling
    // anybody until the board is consistent again.
    listener->calls.clear();
    listener->piecesSeen.clear();
    board.removePiece(0, 2);
    ASSERT_EQ(listener->calls.size(), 1u);
    // Five pieces less one: the listener ran after both halves were back on the board.
    EXPECT_EQ(listener->piecesSeen[0], 4);

    listener->calls.clear();
    // The left half, (0, 0) and (0, 1), goes as one change: one call, not one for each piece.
    board.removeGroup(board.cellAt(0, 0)->group);
    EXPECT_EQ(listener->calls.size(), 1u);

    board.removeListener(listener.get());
    board.addPiece(0, 0, BloopDesc(1, 0));
    EXPECT_EQ(listener->calls.size(), 1u);
}

TEST(Board, InsertTopRow) {
    Board board(nullptr, 4, 3);
    // Six lines fill the hidden rows as well, with the 4 in row 5, the last one stored.
    fillBoard(board, {"1 2 3", " 1 . .", ". . .", " . . .", ". . .", " 4 . ."});
    const RefPtr<RecordingListener> listener =
        RefPtr<RecordingListener>::adopt(new RecordingListener);
    board.addListener(listener.get());
    ASSERT_FALSE(board.isRowShifted(0));
    const BoardCell* topLeft = board.cellAt(0, 0);

    board.insertTopRow();

    // The shift pattern flips with each inserted row, so the old rows keep their sideways position
    // as they move down. Otherwise pieces would change neighbours.
    EXPECT_TRUE(board.isRowShifted(0));
    EXPECT_FALSE(board.isRowShifted(1));
    EXPECT_EQ(board.cellAt(1, 0), topLeft); // the cell moved with its row
    EXPECT_EQ(topLeft->row, 1);
    // A cell's y is the middle of its square: 32 for row 0, and 64 more for row 1.
    EXPECT_EQ(topLeft->y, 32.0f + 64.0f);
    EXPECT_EQ(board.getLowestRow(), 2);
    // The piece in the last hidden row was taken off through its group.
    EXPECT_EQ(board.countOfKind(4), 0);
    EXPECT_EQ(board.getPieceCount(), 4);
    // The new top row is empty, so nothing hangs from the ceiling yet and that check has to stay
    // off.
    EXPECT_EQ(checkBoardInvariants(board, false), "");
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0], 1.0f);

    board.addPiece(0, 0, BloopDesc(5, 0));
    ASSERT_EQ(listener->calls.size(), 2u);
    // The inserted-row count starts again after each notification; a plain placement reports 0.
    EXPECT_EQ(listener->calls[1], 0.0f);
}

// Two insertions and a placement in one batch give one call that carries the sum, 2.
TEST(Board, InsertedRowsAccumulateInsideABatch) {
    Board board(nullptr, 4, 3);
    const RefPtr<RecordingListener> listener =
        RefPtr<RecordingListener>::adopt(new RecordingListener);
    board.addListener(listener.get());
    board.beginUpdate();
    board.insertTopRow();
    board.addPiece(0, 0, BloopDesc(1, 0));
    board.insertTopRow();
    board.endUpdate();
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0], 2.0f);
}

TEST(Board, CellAtPoint) {
    Board board(nullptr, 4, 5);
    struct Case {
        float x, y;
        int32_t shift;
        int32_t row, col;
    };
    // A row is 64 high after the ceiling shift is taken off, and a shifted row starts 32 further
    // right. For (95, 64) the row is 1 and 95 - 32 = 63 gives column 0; for 97 it is 65, column 1.
    // With shift 1, y 130 becomes 66, row 1. Points outside clamp to the stored rows, so the far
    // corner is row 5, a hidden one.
    const Case cases[] = {
        {10, 10, 0, 0, 0},       {127, 63, 0, 0, 1},
        {95, 64, 0, 1, 0},                          // shifted row: 32 further right
        {97, 64, 0, 1, 1},       {20, 70, 0, 1, 0}, // left of a shifted row's first cell
        {-500, -500, 0, 0, 0},                      // negative points clamp to the corner
        {1e30f, 1e30f, 0, 5, 4}, {-1e30f, 1e30f, 0, 5, 0},
        {10, 130, 1, 1, 0}, // the press moves the rows down
        {10, 10, 2, 0, 0},
    };
    for (const Case& c : cases) {
        board.setCeilingShift(c.shift);
        const CellCoord coord = board.cellAtPoint(Vector3(c.x, c.y));
        EXPECT_EQ(coord, CellCoord(c.row, c.col)) << c.x << ", " << c.y << " shift " << c.shift;
    }
    board.setCeilingShift(0);
    // NaN is neither below nor above a limit, so a clamp made of comparisons can let it through;
    // the corner is the required answer.
    const CellCoord nan = board.cellAtPoint(Vector3(NAN, NAN));
    EXPECT_EQ(nan, CellCoord(0, 0));
}

TEST(Board, RayHitDistanceStopsSeventeenShortOfTheSquare) {
    Board board(nullptr, 6, 5);
    board.addPiece(0, 2, BloopDesc(1, 0)); // square 128..192 x 0..64
    // The ray goes up from 400 to the bottom edge at 64 and stops 17 before it: 319. One ceiling
    // drop lowers the edge by 64, which leaves 255. A ray at x 10 passes left of the square.
    EXPECT_EQ(board.rayHitDistance(Vector3(160, 400), Vector3(0, -1)), 400.0f - 64.0f - 17.0f);
    board.dropCeiling();
    EXPECT_EQ(board.rayHitDistance(Vector3(160, 400), Vector3(0, -1)),
              400.0f - 64.0f - 64.0f - 17.0f);
    EXPECT_EQ(board.rayHitDistance(Vector3(10, 400), Vector3(0, -1)), FLT_MAX);
}

TEST(Board, RandomFillKeepsSkullsOffTheLastRowAndColumn) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Board board(nullptr, 14, 9);
        MersenneTwister rng(seed);
        board.randomFill(&rng, 5, 12);
        ASSERT_EQ(board.getPieceCount(), 45);
        for (int32_t c = 0; c < 9; ++c) {
            ASSERT_NE(board.cellAt(4, c)->desc.kind, BloopDesc::kSkull) << "seed " << seed;
        }
        for (int32_t r = 0; r < 5; ++r) {
            ASSERT_NE(board.cellAt(r, 8)->desc.kind, BloopDesc::kSkull) << "seed " << seed;
        }
        // Twelve is an upper limit, since a skull that keeps landing on taken cells is given up.
        ASSERT_LE(board.countOfKind(BloopDesc::kSkull), 12);
        ASSERT_EQ(checkBoardInvariants(board, true), "") << "seed " << seed;
    }
}

TEST(Board, RandomFillGivesUpRetryingAfterTen) {
    // Two rows leave only row 0 for skulls, and three columns only two
    // cells: fifty skulls can only end because repeats stop being retried.
    Board board(nullptr, 6, 3);
    MersenneTwister rng(99);
    board.randomFill(&rng, 2, 50);
    // Both permitted cells, (0, 0) and (0, 1), end up as skulls. The total stays 2 * 3 = 6 because
    // skulls take the place of pieces and add none.
    EXPECT_EQ(board.countOfKind(BloopDesc::kSkull), 2);
    EXPECT_EQ(board.getPieceCount(), 6);
}

// Out of ten draws, five place a piece, three remove one, one removes a group and one inserts a
// row. The fixed seed makes a failing step repeatable, and four kinds are few enough for groups to
// form and split often.
TEST(Board, SeededOperationsKeepTheInvariants) {
    MersenneTwister rng(4242);
    Board board(nullptr, 8, 6);
    for (int step = 0; step < 3000; ++step) {
        const int32_t op = rng.nextInt(10);
        const int32_t row = rng.nextInt(static_cast<uint32_t>(board.getStoredRows()));
        const int32_t col = rng.nextInt(static_cast<uint32_t>(board.getColumns()));
        if (op < 5) {
            board.addPiece(row, col, BloopDesc(static_cast<uint8_t>(1 + rng.nextInt(4)), 0));
        } else if (op < 8) {
            // The cell may well be free; removing nothing must leave the board consistent too.
            board.removePiece(row, col);
        } else if (op < 9) {
            BoardCell* cell = board.cellAt(row, col);
            if (cell->group != nullptr) {
                board.removeGroup(cell->group);
            }
        } else if (board.getPieceCount() > 0) {
            board.insertTopRow();
        }
        // Pieces land anywhere, so many float and hanging can't be demanded. Checking after each
        // step names the operation that broke the board.
        ASSERT_EQ(checkBoardInvariants(board, false), "")
            << "after step " << step << " (op " << op << ")\n"
            << drawBoard(board);
    }
}

// Tests the checker that the other tests rely on. A spider, drawn as @, holds itself and whatever
// is joined to it through touching pieces; one free cell between breaks the hold.
TEST(BoardInvariants, PiecesHangFromTheCeilingRowOrFromASpider) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        const char* failure;
    };
    const Case cases[] = {
        {"a column from the ceiling", {"1 . . .", " 2 . . .", "3 . . ."}, ""},
        {"a lone piece below the ceiling", {". . . .", " . 1 . ."}, "1 pieces hang from nothing"},
        {"a spider on its own", {". . . .", " . . . .", "@ . . ."}, ""},
        {"a piece stuck to a floating spider", {". . . .", " . . . .", "@ 1 . ."}, ""},
        {"a chain from a floating spider", {". . . .", " . 2 . .", "@ 1 . ."}, ""},
        {"a piece two cells from a spider",
         {". . . .", " . . . .", "@ . 1 ."},
         "1 pieces hang from nothing"},
    };
    for (const Case& c : cases) {
        Board board(nullptr, 6, 4);
        fillBoard(board, c.picture);
        EXPECT_EQ(checkBoardInvariants(board, true), c.failure) << c.name;
        // The same pictures pass with the flag off, so the failures above come from the hanging
        // rule alone.
        EXPECT_EQ(checkBoardInvariants(board, false), "") << c.name;
    }
}

// The danger change is -2n and has no limit in this range. The drop score is 10 * n * n up to
// 10000: 31 gives 9610, while 32 would give 10240 and is cut. Transport is n * n + 1 with the same
// limit, so 100 gives 10000, not 10001. The bonus is 100n but at least 100, even for 0.
TEST(Scoring, Table) {
    struct Case {
        int32_t n, drop, dropScore, transport, bonus;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 100},
        {1, -2, 10, 2, 100},
        {3, -6, 90, 10, 300},
        {31, -62, 9610, 962, 3100},
        {32, -64, 10000, 1025, 3200},
        {40, -80, 10000, 1601, 4000},
        {100, -200, 10000, 10000, 10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropDanger(c.n), c.drop) << c.n;
        EXPECT_EQ(dropScore(c.n), c.dropScore) << c.n;
        EXPECT_EQ(transportScore(c.n), c.transport) << c.n;
        EXPECT_EQ(shotBonus(c.n), c.bonus) << c.n;
    }
}

TEST(BoardDeathTest, PreconditionsEndTheProgram) {
    // This style runs each dying statement in a fresh run of the test program, not just a fork,
    // which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A default BloopDesc has kind 0, the value for no piece. The text after each block must
    // appear in what the dying process writes to stderr.
    EXPECT_DEATH(
        {
            Board board(nullptr, 4, 4);
            board.addPiece(0, 0, BloopDesc());
        },
        "kind 0");
    // Asking the row directly for column 4 of 4 ends the program, whereas the board's own cellAt
    // answers null for a column out of range.
    EXPECT_DEATH(
        {
            Board board(nullptr, 4, 4);
            board.rowAt(0)->cellAt(4);
        },
        "past the end");
    // Piece kinds run from 1 to 12; 13 is the first one refused.
    EXPECT_DEATH(
        {
            Board board(nullptr, 4, 4);
            board.addPiece(0, 0, BloopDesc(13, 0));
        },
        "13 or more");
}
