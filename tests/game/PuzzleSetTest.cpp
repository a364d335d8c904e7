// The puzzle record, the puzzle-set file and where a set's bytes come from.
// The file comes from outside (a player's own set, a damaged copy), so the
// reader is shown to refuse every damage whole and to allocate nothing for a
// refused file; the writer to reproduce every file it made and never to lose
// the old set on a failed save.

#include "core/ByteReader.h"
#include "core/RefPtr.h"
#include "game/Board.h"
#include "game/Puzzle.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleFromBoard.h"
#include "game/PuzzleSetFile.h"
#include "game/PuzzleSetSource.h"
#include "game/StreamCrc32.h"
#include "records/NameLength.h"
#include "tests/fuzz/PuzzleSetRoundTrip.h"
#include "tests/support/AllocationHook.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using records_test::hex;
using records_test::readBytes;
using records_test::writeBytes;

// Kinds 0 to 12 in turn, so that every kind the reader takes is stored.
Bytes cellsOf(int32_t rows, int32_t columns) {
    // The product is taken in int32_t before the cast, so rows and columns must not be negative.
    // Zero rows give an empty vector, which the size-limit test relies on.
    Bytes cells(static_cast<size_t>(rows * columns));
    for (size_t i = 0; i < cells.size(); ++i) {
        // A grid of fewer than 13 cells stops short of kind 12, and a larger one wraps: 5 x 3
        // gives 0 to 12, then 0 and 1, the cells of the example file.
        cells[i] = static_cast<uint8_t>(i % 13);
    }
    return cells;
}

// The defaults, danger 7 and 500 shots, are those of the example file. The name goes over with its
// length, so an empty one or one of megabytes is built the same way.
Puzzle puzzleOf(const std::string& name, int32_t rows, int32_t columns, int32_t danger = 7,
                int32_t shots = 500) {
    return Puzzle(String(name.c_str(), static_cast<uint32_t>(name.size())), rows, columns,
                  cellsOf(rows, columns), danger, shots);
}

// count puzzles named name1, name2, ... padded to nameLength bytes.
Bytes setBytes(int32_t count, size_t nameLength, int32_t rows = 5, int32_t columns = 3) {
    std::vector<Puzzle> puzzles;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = "P" + std::to_string(i + 1);
        // resize cuts as well as pads: length 0 leaves every name empty, and at length 4 "P1000"
        // becomes "P100", the name puzzle 100 already has. Tests that use such sets therefore tell
        // puzzles apart by their numbers and not by name.
        name.resize(nameLength, 'x');
        // Danger and shots rise with the index, so records read back in the wrong order would
        // show. Danger starts at 3 because the reader refuses 0.
        puzzles.push_back(puzzleOf(name, rows, columns, 3 + i, 400 + i));
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

// Null means the set was refused. The reader ends with this call while callers go on using the
// set.
std::unique_ptr<PuzzleArray> read(const Bytes& bytes) {
    ByteReader reader(bytes);
    return readPuzzleSet(reader);
}

// The reader's result, with the allocations it made for it.
std::unique_ptr<PuzzleArray> readCounted(const Bytes& bytes, long& allocations) {
    // The reader is built before counting starts, so whatever its construction allocates is left
    // out of the figure.
    ByteReader reader(bytes);
    AllocationCounter::start();
    std::unique_ptr<PuzzleArray> set = readPuzzleSet(reader);
    // Counting stops before anything is checked, so the test framework's own allocations are not
    // charged to the reader. Callers start their variable at -1, which cannot be mistaken for a
    // count of zero.
    allocations = AllocationCounter::stop();
    return set;
}

// Writes the low byte first, as the file stores its words: 500 is 0x1F4 and becomes f4 01 00 00.
// Nothing is checked here, so the vector must already hold at + 4 bytes.
void putWord(Bytes& bytes, size_t at, uint32_t word) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// One puzzle "Duck", 5 rows x 3 columns, danger 7, 500 shots, cells 0..12, 0, 1.
const char* const kExampleHex = "42505a30 01000000 0c000000"
                                "04000000 4475636b 05000000 03000000 07000000 f4010000"
                                "00010203 04050607 08090a0b 0c0001";

// Assignment takes over name, size and cells but leaves danger and shots alone, unlike the copy
// constructor and copyFrom, which take everything. Code that needs a full copy into an existing
// puzzle has to call copyFrom.
TEST(PuzzleTest, AssignmentKeepsTheTargetsDangerAndAllowance) {
    const Puzzle source = puzzleOf("Zigzag", 4, 5, 25, 120);
    Puzzle target = puzzleOf("Old", 2, 3, 9, 500);
    // The two puzzles differ in every field, so each check below shows whether that field was
    // carried over or kept.
    target = source;
    EXPECT_EQ(target.getName(), String("Zigzag"));
    EXPECT_EQ(target.getRows(), 4);
    EXPECT_EQ(target.getColumns(), 5);
    EXPECT_EQ(target.getCells(), source.getCells());
    EXPECT_EQ(target.getDangerIncrements(), 9);
    EXPECT_EQ(target.getShotAllowance(), 500);

    const Puzzle copy(source);
    EXPECT_EQ(copy.getDangerIncrements(), 25);
    EXPECT_EQ(copy.getShotAllowance(), 120);
    target.copyFrom(source);
    EXPECT_EQ(target.getDangerIncrements(), 25);
    EXPECT_EQ(target.getShotAllowance(), 120);
    // The copy owns its cells.
    EXPECT_NE(copy.getCells().data(), source.getCells().data());
    // 6 bytes of name, 20 for the five words (name length, rows, columns, danger, shots) and 20
    // for the 4 x 5 cells: 46 in all.
    EXPECT_EQ(copy.getRecordSize(), 6u + 20u + 20u);
}

TEST(PuzzleTest, CellsAreRowMajorAndOutsideIsFatal) {
    const Puzzle p = puzzleOf("p", 5, 3);
    EXPECT_EQ(p.getCell(0, 0), 0);
    EXPECT_EQ(p.getCell(0, 2), 2);
    // Row 1, column 0 is index 1 * 3 + 0 = 3, and cellsOf stores 3 there. A column-major layout
    // would give 1.
    EXPECT_EQ(p.getCell(1, 0), 3);
    EXPECT_EQ(p.getCell(4, 2), 14 % 13);
    // Row and column need a check each: {0, 3} works out to index 3, which lies inside the 15
    // cells but belongs to row 1. A check on the index alone would let it pass.
    const int32_t outside[][2] = {{-1, 0}, {5, 0}, {0, -1}, {0, 3}, {5, 3}};
    for (const auto& cell : outside) {
        EXPECT_DEATH(p.getCell(cell[0], cell[1]), "Puzzle::getCell") << cell[0] << ", " << cell[1];
    }
    // Five cells for a 2 x 3 puzzle end the program in the constructor, so a Puzzle's cell count
    // always matches its size once it exists.
    EXPECT_DEATH(Puzzle(String("p"), 2, 3, Bytes(5), 1, 1), "rows x columns");
    // An array made from a count holds blank puzzles, with no rows and no name, until they are
    // filled. Index 2 is the first one past the end.
    const PuzzleArray set(2);
    EXPECT_EQ(set.at(1).getRows(), 0);
    EXPECT_TRUE(set.at(1).getName().empty());
    EXPECT_DEATH(set.at(2), "PuzzleArray::at");
}

TEST(PuzzleTest, ABoardGivesItsVisibleCellsRowByRow) {
    Board board(nullptr, 5, 3);
    board.addPiece(0, 0, BloopDesc(1, 0));
    // The second number of the piece has no place in a puzzle: only the kind, 8, turns up in the
    // cells below.
    board.addPiece(1, 2, BloopDesc(8, 3));
    board.addPiece(4, 1, BloopDesc(12, 0));
    // The hidden overflow rows are not part of a puzzle.
    board.addPiece(5, 0, BloopDesc(2, 0));
    const Puzzle p = puzzleFromBoard(String("Duck"), board, 7, 500);
    EXPECT_EQ(p.getName(), String("Duck"));
    EXPECT_EQ(p.getRows(), 5);
    EXPECT_EQ(p.getColumns(), 3);
    EXPECT_EQ(p.getDangerIncrements(), 7);
    EXPECT_EQ(p.getShotAllowance(), 500);
    // Cells without a piece become 0. The piece at row 1, column 2 lands at 1 * 3 + 2 = 5 and the
    // one at row 4, column 1 at 13, while the piece in row 5 adds nothing.
    EXPECT_EQ(p.getCells(), (Bytes{1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 12, 0}));
}

TEST(PuzzleSetFileTest, TheSmallestExampleIsFiftyOneBytes) {
    const Bytes file = hex(kExampleHex);
    // 4 bytes of magic, 4 of count and 4 for the one offset make 12. The record adds 4 + 4 for the
    // name, 16 for four numbers and 15 cells, which is 39.
    ASSERT_EQ(file.size(), 51u);
    const std::unique_ptr<PuzzleArray> set = read(file);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->getCount(), 1);
    const Puzzle& p = set->at(0);
    EXPECT_EQ(p.getName(), String("Duck"));
    EXPECT_EQ(p.getRows(), 5);
    EXPECT_EQ(p.getColumns(), 3);
    EXPECT_EQ(p.getDangerIncrements(), 7);
    EXPECT_EQ(p.getShotAllowance(), 500);
    EXPECT_EQ(p.getCells(), cellsOf(5, 3));
    EXPECT_EQ(serializePuzzleSet(*set), file);
    // A set of none is just magic and count, 8 bytes with no table behind them.
    EXPECT_EQ(setBytes(0, 0), hex("42505a30 00000000"));
}

TEST(PuzzleSetFileTest, WhatTheWriterMakesReadsBackByteForByte) {
    // Both ends of the allowed name length are tried, the empty name included.
    const size_t nameLengths[] = {0, 4, kMaxNameLength};
    for (const int32_t count : {0, 1, 3}) {
        for (const size_t nameLength : nameLengths) {
            const Bytes file = setBytes(count, nameLength);
            const std::unique_ptr<PuzzleArray> set = read(file);
            ASSERT_NE(set, nullptr) << count << " x " << nameLength;
            ASSERT_EQ(set->getCount(), count);
            for (int32_t i = 0; i < count; ++i) {
                EXPECT_EQ(set->at(i).getName().length(), nameLength);
                EXPECT_EQ(set->at(i).getDangerIncrements(), 3 + i);
                EXPECT_EQ(set->at(i).getShotAllowance(), 400 + i);
            }
            EXPECT_EQ(serializePuzzleSet(*set), file) << count << " x " << nameLength;
        }
    }
}

TEST(PuzzleSetFileTest, AThousandPuzzlesAreReadAndOneMoreIsRefused) {
    // At 20 x 20 each record takes 424 bytes and its offset 4, so this set is 428,008 bytes long
    // and still accepted. The refused one below has only 15 cells a puzzle, so it is the count
    // that decides and not the size.
    const std::unique_ptr<PuzzleArray> full = read(setBytes(1000, 4, 20, 20));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getCount(), 1000);
    EXPECT_EQ(read(setBytes(1001, 4)), nullptr);
}

// A set file of the given records, stored one after the other behind the table, and the
// offsets to write into the table (a record's index stands for where it was stored; anything
// else is an offset as it is).
Bytes setOf(const std::vector<Bytes>& records, const std::vector<uint32_t>& pointers) {
    Bytes file = hex("42505a30");
    // The table is sized by the number of offsets and not of records, so a test can name one
    // record many times or leave one out. The words are filled in once the records' places are
    // known.
    file.resize(8 + 4 * pointers.size());
    putWord(file, 4, static_cast<uint32_t>(pointers.size()));
    std::vector<uint32_t> at;
    for (const Bytes& record : records) {
        // Taken before the record is appended, when the file's size is exactly where the record
        // will start.
        at.push_back(static_cast<uint32_t>(file.size()));
        file.insert(file.end(), record.begin(), record.end());
    }
    for (size_t i = 0; i < pointers.size(); ++i) {
        const uint32_t pointer = pointers[i];
        // An index and an offset cannot be confused here: the records start at 8 + 4 *
        // pointers.size(), beyond any index these tests use. With two records and two offsets, 1
        // means the second record and 20 means byte 20.
        putWord(file, 8 + 4 * i, pointer < at.size() ? at[pointer] : pointer);
    }
    return file;
}

TEST(PuzzleSetFileTest, RecordsAreFoundWhereTheOffsetsPoint) {
    // The records stored in reverse.
    const Bytes a = hex("01000000 41 01000000 03000000 01000000 00000000 010203");
    const Bytes b = hex("02000000 4242 01000000 03000000 02000000 00000000 040506");
    // b is stored at 16 and is 25 bytes long, so a starts at 41. The table reads 41, 16, and the
    // puzzles must come out as A, then BB, in table order and not in storage order.
    const Bytes file = setOf({b, a}, {1, 0});
    const std::unique_ptr<PuzzleArray> set = read(file);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->at(0).getName(), String("A"));
    EXPECT_EQ(set->at(1).getName(), String("BB"));
    EXPECT_EQ(set->at(0).getCells(), (Bytes{1, 2, 3}));
    // The writer lays them out one after the other, in the table's order.
    const Bytes written = serializePuzzleSet(*set);
    // Writing a reordered set therefore changes its bytes once; after that, reading and writing
    // leave them as they are.
    EXPECT_EQ(written, setOf({a, b}, {0, 1}));
    EXPECT_EQ(serializePuzzleSet(*read(written)), written);
}

TEST(PuzzleSetFileTest, RecordsThatShareBytesRefuseTheSet) {
    // A record whose name holds a whole record of its own: each of the two reads on its own,
    // but an offset into the name makes the two overlap.
    const Bytes inner = hex("01000000 41 01000000 03000000 01000000 00000000 010203");
    Bytes outer = hex("00000000");
    // The outer record's name is the 24 bytes of the inner record, so the inner one starts 4 bytes
    // into the outer, right after its name length.
    putWord(outer, 0, static_cast<uint32_t>(inner.size()));
    outer.insert(outer.end(), inner.begin(), inner.end());
    const Bytes fields = hex("01000000 03000000 01000000 00000000 040506");
    outer.insert(outer.end(), fields.begin(), fields.end());
    // Where the outer record lies behind a table of two offsets, and behind one.
    const uint32_t outerAt = 8 + 4 * 2;
    // With one offset the table ends at 12, so the inner record is at 16. That case is accepted
    // although the bytes around the record belong to nothing: gaps are allowed, sharing is not.
    const uint32_t aloneAt = 8 + 4;

    // In the overlapping cases the outer record covers bytes 16 to 62 and the inner one 20 to 43.
    // Both orders are tried, because a check that only compared each record with the end of the
    // one before could miss one of them.
    const struct {
        const char* what;
        Bytes file;
        bool accepted;
    } cases[] = {
        {"one after the other", setOf({inner, outer}, {0, 1}), true},
        {"in reverse", setOf({inner, outer}, {1, 0}), true},
        {"the name's record alone", setOf({outer}, {aloneAt + 4}), true},
        {"one offset twice", setOf({inner, outer}, {1, 1}), false},
        {"the same record a thousand times", setOf({inner}, std::vector<uint32_t>(1000, 0)), false},
        {"an offset into another's name", setOf({outer}, {0, outerAt + 4}), false},
        {"the same, the inner one named first", setOf({outer}, {outerAt + 4, 0}), false},
    };
    for (const auto& c : cases) {
        long allocations = -1;
        const std::unique_ptr<PuzzleArray> set = readCounted(c.file, allocations);
        EXPECT_EQ(set != nullptr, c.accepted) << c.what;
        if (!c.accepted) {
            // The reader has to find the overlap, even among a thousand offsets, before it
            // allocates anything, a list of the ranges included.
            EXPECT_EQ(allocations, 0) << c.what;
        }
    }
}

TEST(PuzzleSetFileTest, EveryPrefixIsRefusedWithoutAllocating) {
    const Bytes file = setBytes(3, 4);
    // Stops one short of the whole file, so each of the 137 lengths from 0 to 136 must be refused.
    for (size_t length = 0; length < file.size(); ++length) {
        long allocations = -1;
        // The prefix is made as an argument, before counting begins, so its own vector does not
        // count.
        EXPECT_EQ(readCounted(records_test::prefix(file, length), allocations), nullptr) << length;
        EXPECT_EQ(allocations, 0) << length;
    }
    long allocations = 0;
    EXPECT_NE(readCounted(file, allocations), nullptr);
    // The whole file must allocate something. Without this, a hook that counted nothing would let
    // every zero above pass.
    EXPECT_GT(allocations, 0);
}

TEST(PuzzleSetFileTest, DamageTheGameNeverWritesRefusesTheWholeSet) {
    // Offsets into the example: count 4, offset 8, name length 12, rows 20,
    // columns 24, danger 28, shots 32, cells from 36.
    struct Case {
        const char* name;
        size_t at;
        uint32_t word; // written over 4 bytes, or over 1 byte when byte is set
        bool byte;
        bool accepted;
    };
    // Some rows depend on what the changed word makes of the bytes after it. With count 2 the
    // second offset is the name length, 4, which points into the header. With name length 20 the
    // rows are read from the cells at 36, giving 0x03020100. Rows 4 needs only 12 of the 15 cells,
    // and the three left over are allowed.
    const Case cases[] = {
        {"magic", 3, '1', true, false},
        {"count -1", 4, 0xFFFFFFFFu, false, false},
        {"count 0x7fffffff", 4, 0x7FFFFFFFu, false, false},
        {"count 2, one offset", 4, 2, false, false},
        {"count 0, trailing bytes", 4, 0, false, true},
        {"name length 0xffffffff", 12, 0xFFFFFFFFu, false, false},
        {"name running into the cells", 12, 20, false, false},
        {"offset past the end", 8, 51, false, false},
        {"offset 0xffffffff", 8, 0xFFFFFFFFu, false, false},
        {"rows 0", 20, 0, false, false},
        {"rows 31", 20, 31, false, false},
        {"rows -1", 20, 0xFFFFFFFFu, false, false},
        {"rows 4", 20, 4, false, true},
        {"columns 2", 24, 2, false, false},
        {"columns 21", 24, 21, false, false},
        {"danger 0", 28, 0, false, false},
        {"danger -5", 28, 0xFFFFFFFBu, false, false},
        {"danger 1", 28, 1, false, true},
        {"shots -1, taken as read", 32, 0xFFFFFFFFu, false, true},
        {"cell 13", 40, 13, true, false},
        {"cell 255", 50, 255, true, false},
        {"cell 12", 50, 12, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so only one change is in the file at a time.
        Bytes file = hex(kExampleHex);
        if (c.byte) {
            file[c.at] = static_cast<uint8_t>(c.word);
        } else {
            // Negative numbers are written as their unsigned bit patterns, such as 0xFFFFFFFB for
            // -5.
            putWord(file, c.at, c.word);
        }
        long allocations = -1;
        const std::unique_ptr<PuzzleArray> set = readCounted(file, allocations);
        EXPECT_EQ(set != nullptr, c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(allocations, 0) << c.name;
        }
    }
}

TEST(PuzzleSetFileTest, TheSizeLimitsAreTheEditors) {
    // Rows may run from 1 to 30 and columns from 3 to 20. Each refused size is one step outside a
    // single limit while its other side is allowed. The third number is 1 for accepted, as the
    // array holds integers only.
    const int32_t sizes[][3] = {
        // rows, columns, accepted
        {1, 3, 1}, {30, 20, 1}, {30, 21, 0}, {31, 20, 0}, {1, 2, 0}, {0, 3, 0},
    };
    for (const auto& size : sizes) {
        EXPECT_EQ(read(setBytes(1, 4, size[0], size[1])) != nullptr, size[2] == 1)
            << size[0] << " x " << size[1];
    }
}

// The editor's name box stops at kMaxNameLength; a longer name, as a damaged
// or hostile set holds (one of two megabytes once stopped the game), refuses
// the set like any other damage, before anything is made of it.
TEST(PuzzleSetFileTest, ANameLongerThanTheEditorTakesRefusesTheSet) {
    const struct {
        size_t nameLength;
        bool accepted;
    } cases[] = {
        {kMaxNameLength, true},
        {kMaxNameLength + 1, false},
        {2000000, false},
    };
    for (const auto& c : cases) {
        long allocations = -1;
        // The set is built before readCounted starts counting, so the megabytes of the longest
        // names do not show in the figure.
        const std::unique_ptr<PuzzleArray> set =
            readCounted(setBytes(2, c.nameLength), allocations);
        EXPECT_EQ(set != nullptr, c.accepted) << c.nameLength;
        if (!c.accepted) {
            EXPECT_EQ(allocations, 0) << c.nameLength;
        }
    }
}

TEST(PuzzleSetFileTest, DamagedSetsAreRefusedOrStable) {
    const Bytes file = setBytes(3, 4);
    int accepted = 0;
    // Every seed gives one damaged copy, and a fault is reported with its seed so that the same
    // case can be run again.
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        const Bytes damaged = records_test::Mutator(seed).mutate(file);
        const PuzzleSetRoundTrip trip = roundTripPuzzleSet(damaged.data(), damaged.size());
        // An empty fault is right for a refused file as well as for an accepted one that stays
        // stable, so acceptance has to be counted apart.
        EXPECT_EQ(trip.fault, "") << "seed " << seed;
        accepted += trip.accepted ? 1 : 0;
    }
    // Both branches are taken.
    EXPECT_GT(accepted, 20);
    // These bounds keep the test meaningful: if nearly every copy were refused, or nearly every
    // one accepted, one half of the check would hardly run.
    EXPECT_LT(accepted, 2900);
}

TEST(PuzzleSetFileTest, AStreamIsReadFromItsStartAndAlwaysClosed) {
    const Bytes file = hex(kExampleHex);
    struct Case {
        const char* name;
        Bytes bytes;
        bool accepted;
    };
    // A good set with zeros behind it. Trailing bytes alone do not refuse a set, so it is the
    // size, one byte over the cap, that does.
    Bytes huge(ByteReader::kMaxSize + 1, 0);
    std::copy(file.begin(), file.end(), huge.begin());
    const Case cases[] = {
        {"the example", file, true},
        {"a wrong magic", Bytes(file.begin() + 1, file.end()), false},
        {"beyond the reader's cap", huge, false},
    };
    for (const Case& c : cases) {
        const RefPtr<MemoryAssetIO> stream =
            RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(c.bytes));
        // The stream is left in the middle on purpose: both the CRC and the reader have to go back
        // to the start by themselves.
        stream->seek(20, AssetIO::kSeekSet);
        // The CRC must be taken first, because readPuzzleSet closes the stream whether or not it
        // accepts the set.
        const uint32_t crc = streamCrc32(stream.get());
        EXPECT_EQ(crc, bytesCrc32(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_EQ(readPuzzleSet(stream.get()) != nullptr, c.accepted) << c.name;
        // The test keeps its own reference, so the stream can still be asked after the reader is
        // done with it.
        EXPECT_TRUE(stream->isClosed()) << c.name;
    }
    EXPECT_EQ(readPuzzleSet(static_cast<AssetIO*>(nullptr)), nullptr);
}

// The shipped sets as the generator pinned them in its manifest.
struct Pin {
    std::string path;
    int count;
    uint32_t crc;
};

// Reads manifest lines of the form path, kind, count and a checksum in hex after an equals sign,
// and keeps those of kind bpz. A manifest that cannot be opened yields an empty list, which the
// caller has to catch.
std::vector<Pin> shippedPins() {
    const char* source = std::getenv("BLOOP_SOURCE_DIR");
    std::ifstream manifest(std::string(source != nullptr ? source : ".") +
                           "/tools/assetgen/members.txt");
    std::vector<Pin> pins;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        Pin pin;
        std::string kind;
        std::string crc;
        // The order matters: line[0] is looked at only after the line is known not to be empty,
        // and kind is compared only if both words could be read.
        if (line.empty() || line[0] == '#' || !(fields >> pin.path >> kind) || kind != "bpz") {
            continue;
        }
        fields >> pin.count >> crc;
        // Only what follows the equals sign is converted. If there is none, find returns npos,
        // adding 1 wraps to 0 and the whole word is taken.
        pin.crc = static_cast<uint32_t>(std::stoul(crc.substr(crc.find('=') + 1), nullptr, 16));
        pins.push_back(pin);
    }
    return pins;
}

TEST(PuzzleSetFileTest, EveryShippedSetReadsAndWritesItsOwnBytes) {
    const char* binary = std::getenv("BLOOP_BINARY_DIR");
    ASSERT_NE(binary, nullptr);
    const std::vector<Pin> pins = shippedPins();
    // The loop below passes when there is nothing to go through, so a missing or emptied manifest
    // has to fail here.
    ASSERT_GE(pins.size(), 100u);
    for (const Pin& pin : pins) {
        const Bytes file = readBytes(std::string(binary) + "/assets/" + pin.path);
        ASSERT_FALSE(file.empty()) << pin.path;
        // Checked before reading, so a file that differs from the manifest is told apart from a
        // fault in the reader or writer.
        EXPECT_EQ(bytesCrc32(file.data(), file.size()), pin.crc) << pin.path;
        const std::unique_ptr<PuzzleArray> set = read(file);
        ASSERT_NE(set, nullptr) << pin.path;
        EXPECT_EQ(set->getCount(), pin.count) << pin.path;
        EXPECT_EQ(serializePuzzleSet(*set), file) << pin.path;
    }
}

// The set comes from the reader, so its contents are known to be acceptable and a failed save in
// these tests is due to the place it is written to, unless a test brings its own set.
class PuzzleSetWriteTest : public ::testing::Test {
protected:
    std::unique_ptr<PuzzleArray> m_set = read(setBytes(3, 4));
    ScratchFolder m_temp;
};

TEST_F(PuzzleSetWriteTest, WritesAndReplacesTheFile) {
    const std::string path = m_temp.file("mine.bpz");
    // The old file is longer than the new one, 5000 bytes against 137, so any remainder of it
    // would show in the comparison.
    writeBytes(path, Bytes(5000, 0xEE));
    ASSERT_TRUE(writePuzzleSet(String(path.c_str()), *m_set));
    EXPECT_EQ(readBytes(path), setBytes(3, 4));
    EXPECT_FALSE(records_test::hasTemporaries(path));
}

TEST_F(PuzzleSetWriteTest, FailsWhereTheFolderCannotTakeIt) {
    writeBytes(m_temp.file("plain"), Bytes{1});
    // In the first path the folder does not exist; in the second a regular file stands where the
    // folder should be.
    const std::string places[] = {m_temp.file("missing/mine.bpz"), m_temp.file("plain/mine.bpz")};
    for (const std::string& path : places) {
        EXPECT_FALSE(writePuzzleSet(String(path.c_str()), *m_set)) << path;
        EXPECT_FALSE(records_test::hasTemporaries(path)) << path;
    }
    // A folder in the set's place stays a folder.
    const std::string folder = m_temp.file("folder.bpz");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(writePuzzleSet(String(folder.c_str()), *m_set));
    EXPECT_FALSE(records_test::hasTemporaries(folder));
    // Permissions do not bind root, so only others see a read-only folder.
    if (::geteuid() != 0) {
        const std::string locked = m_temp.file("locked");
        ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
        writeBytes(locked + "/mine.bpz", Bytes{9, 9});
        // Mode 0500 takes away the right to create or replace files in the folder. The checks that
        // follow are EXPECTs, which carry on after a failure, so the line that restores the mode
        // is reached whatever they find.
        ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
        EXPECT_FALSE(writePuzzleSet(String((locked + "/mine.bpz").c_str()), *m_set));
        EXPECT_EQ(readBytes(locked + "/mine.bpz"), (Bytes{9, 9}));
        EXPECT_FALSE(records_test::hasTemporaries(locked + "/mine.bpz"));
        ::chmod(locked.c_str(), 0700);
    }
}

TEST_F(PuzzleSetWriteTest, AFullDiskKeepsTheOldSet) {
    const std::string path = m_temp.file("mine.bpz");
    const Bytes old = setBytes(1, 4);
    // The size of the file the save would produce, 137 bytes against 51 for the old one, is handed
    // to the helper along with the save itself.
    const size_t newSize = setBytes(3, 4).size();
    records_test::expectFailedSaveKeepsOld(
        path, old, newSize, [&] { return writePuzzleSet(String(path.c_str()), *m_set); });
}

TEST_F(PuzzleSetWriteTest, ASetTheReaderWouldRefuseIsNotWritten) {
    const std::string path = m_temp.file("mine.bpz");
    const Bytes old = setBytes(1, 4);
    std::vector<Puzzle> tooMany;
    // Each puzzle is valid by itself, so only their number, one over the limit, can stop the save.
    for (int32_t i = 0; i < 1001; ++i) {
        tooMany.push_back(puzzleOf("p", 5, 3));
    }
    std::vector<Puzzle> overTheCap;
    // The name alone is as long as the reader's cap, so the header and the rest of the record push
    // the file beyond it.
    overTheCap.push_back(puzzleOf(std::string(ByteReader::kMaxSize, 'n'), 5, 3));
    std::vector<Puzzle> longName;
    longName.push_back(puzzleOf(std::string(kMaxNameLength + 1, 'n'), 5, 3));
    // Every limit at its most: far below the reader's cap, which no set it
    // takes can reach any more.
    std::vector<Puzzle> largest;
    for (int32_t i = 0; i < PuzzleSetFile::kMaxPuzzles; ++i) {
        largest.push_back(puzzleOf(std::string(kMaxNameLength, 'n'), PuzzleSetFile::kMaxRows,
                                   PuzzleSetFile::kMaxColumns));
    }
    std::vector<Puzzle> badKind;
    // Parentheses matter here: Bytes(15, 13) is fifteen cells of 13, while braces would make two
    // cells and fail the constructor's size check.
    badKind.push_back(Puzzle(String("k"), 5, 3, Bytes(15, 13), 7, 500));
    std::vector<Puzzle> noDanger;
    noDanger.push_back(puzzleOf("d", 5, 3, 0));
    struct Case {
        const char* name;
        // A pointer, so that the large vectors are not copied into the table and can be moved from
        // even though the cases are const.
        std::vector<Puzzle>* puzzles;
        bool written;
    };
    const Case cases[] = {
        {"1001 puzzles", &tooMany, false},
        {"over the reader's cap", &overTheCap, false},
        {"a name one byte too long", &longName, false},
        {"the largest set the reader takes", &largest, true},
        {"a cell of kind 13", &badKind, false},
        {"danger 0", &noDanger, false},
    };
    for (const Case& c : cases) {
        // Put back for every case, because the accepted one replaces the file and the cases after
        // it must again find the old set.
        writeBytes(path, old);
        // Moving empties the vector, so each one may serve in a single case only.
        const PuzzleArray set(std::move(*c.puzzles));
        EXPECT_EQ(writePuzzleSet(String(path.c_str()), set), c.written) << c.name;
        if (c.written) {
            EXPECT_EQ(readBytes(path), serializePuzzleSet(set)) << c.name;
            // What the writer agrees to write, the reader must take, here with every limit reached
            // at once.
            EXPECT_NE(readPuzzleSetFile(String(path.c_str())), nullptr) << c.name;
        } else {
            EXPECT_EQ(readBytes(path), old) << c.name;
        }
        EXPECT_FALSE(records_test::hasTemporaries(path)) << c.name;
    }
}

TEST_F(PuzzleSetWriteTest, APlayersFileIsReadOnlyFromARegularFile) {
    const std::string file = m_temp.file("mine.bpz");
    writeBytes(file, setBytes(3, 4));
    const std::string damaged = m_temp.file("damaged.bpz");
    writeBytes(damaged, records_test::prefix(setBytes(3, 4), 30));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so the
    // reader has to turn it away without waiting or the test would hang.
    const std::string fifo = m_temp.file("fifo.bpz");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = m_temp.file("folder.bpz");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string large = m_temp.file("large.bpz");
    Bytes huge = setBytes(1, 4);
    // The zeros behind a good set would be accepted in a smaller file, so this one is refused for
    // its size.
    huge.resize(ByteReader::kMaxSize + 1, 0);
    writeBytes(large, huge);
    const struct {
        std::string path;
        int32_t count;
    } cases[] = {
        {file, 3}, {damaged, -1}, {fifo, -1}, {folder, -1}, {large, -1}, {m_temp.file("gone"), -1},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<PuzzleArray> set = readPuzzleSetFile(String(c.path.c_str()));
        // Refusal is shown as -1, because 0 is the count of a valid empty set.
        EXPECT_EQ(set ? set->getCount() : -1, c.count) << c.path;
    }
}

TEST(PuzzleSetFileTest, StoredFindingsRoundTrip) {
    const char* source = std::getenv("BLOOP_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string folder =
        std::string(source) + "/tests/fuzz/regressions/" + kPuzzleSetTargetName;
    // No folder until the target has found something.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // Skips the entries "." and ".." along with hidden files.
        if (entry->d_name[0] == '.') {
            continue;
        }
        const Bytes bytes = readBytes(folder + "/" + entry->d_name);
        EXPECT_EQ(roundTripPuzzleSet(bytes.data(), bytes.size()).fault, "") << entry->d_name;
    }
    ::closedir(dir);
}

// A package of a few members, counting what is asked of it.
struct FakePackage {
    // Tests may change the members between calls: the opener looks them up each time it is asked.
    std::map<std::string, Bytes> members;
    std::vector<std::string> asked;

    // The opener keeps a pointer to this package, so the package must stay in place for as long as
    // the opener is used.
    PackageStreamOpener opener() {
        return [this](const String& path) -> AssetIO* {
            // Noted before the lookup, so requests for members that do not exist are recorded too.
            asked.push_back(path.c_str());
            const auto member = members.find(path.c_str());
            // Every call makes a new stream over the member's bytes, so one member can be opened
            // again after an earlier stream was closed. An unknown path gives null.
            return member != members.end() ? new MemoryAssetIO(member->second) : nullptr;
        };
    }
};

class PuzzleSetSourceTest : public ::testing::Test {
protected:
    PuzzleSetBytes open(const std::string& path, bool builtIn) {
        return openPuzzleSet(String(path.c_str()), builtIn, m_package.opener());
    }
    static uint32_t crcOf(const Bytes& bytes) { return bytesCrc32(bytes.data(), bytes.size()); }

    FakePackage m_package;
    ScratchFolder m_temp;
    // Two puzzles in the package and one in the player's own set, so that bytes, CRC and count all
    // tell which of the two was opened.
    const Bytes m_packaged = setBytes(2, 4);
    const Bytes m_own = setBytes(1, 4);
};

TEST_F(PuzzleSetSourceTest, ABuiltInSetComesFromThePackage) {
    m_package.members["Puzzles/default.bpz"] = m_packaged;
    const PuzzleSetBytes set = open("Puzzles/default.bpz", true);
    ASSERT_TRUE(set.found);
    EXPECT_EQ(set.bytes.bytes(), m_packaged);
    EXPECT_EQ(set.crc, crcOf(m_packaged));
    // One request for the exact path: the bytes and the CRC come from a single opening.
    EXPECT_EQ(m_package.asked, (std::vector<std::string>{"Puzzles/default.bpz"}));
    // The same CRC as the stream's, and the bytes read as a set.
    const RefPtr<MemoryAssetIO> stream =
        RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(m_packaged));
    EXPECT_EQ(set.crc, streamCrc32(stream.get()));
    // Reading needs a reader it can change and the result is const, so a copy is read.
    PuzzleSetBytes copy = set;
    EXPECT_NE(readPuzzleSet(copy.bytes), nullptr);
}

TEST_F(PuzzleSetSourceTest, AUserSetIsReadFromDiskElseFromThePackage) {
    const std::string path = m_temp.file("mine.bpz");
    // The same path is in the package as well, so the test shows that the file on disk goes first
    // and that the package is not even asked.
    m_package.members[path] = m_packaged;
    writeBytes(path, m_own);
    PuzzleSetBytes set = open(path, false);
    EXPECT_TRUE(set.found);
    EXPECT_EQ(set.bytes.bytes(), m_own);
    EXPECT_EQ(set.crc, crcOf(m_own));
    EXPECT_TRUE(m_package.asked.empty());

    // Gone, a FIFO or a folder in its place: the package member of the path.
    ::remove(path.c_str());
    ASSERT_EQ(::mkfifo(m_temp.file("fifo.bpz").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(m_temp.file("folder.bpz").c_str(), 0700), 0);
    for (const char* name : {"mine.bpz", "fifo.bpz", "folder.bpz"}) {
        m_package.members[m_temp.file(name)] = m_packaged;
        set = open(m_temp.file(name), false);
        EXPECT_TRUE(set.found) << name;
        EXPECT_EQ(set.bytes.bytes(), m_packaged) << name;
        EXPECT_EQ(set.crc, crcOf(m_packaged)) << name;
        // With the package emptied the same path leads nowhere, and the result must carry no bytes
        // and a CRC of 0, even though the variable held a found set just before.
        m_package.members.clear();
        set = open(m_temp.file(name), false);
        EXPECT_FALSE(set.found) << name;
        EXPECT_EQ(set.crc, 0u) << name;
        EXPECT_EQ(set.bytes.size(), 0u) << name;
    }
}

TEST_F(PuzzleSetSourceTest, NothingToOpenIsNotFound) {
    // Without a package a built-in set is nowhere (the menu's CRC test covers
    // a set that is not chosen at all).
    m_package.members["Puzzles/default.bpz"] = m_packaged;
    // The package does hold this member, but the call gets an empty opener, which must count as
    // finding nothing.
    EXPECT_FALSE(openPuzzleSet(String("Puzzles/default.bpz"), true, PackageStreamOpener()).found);
    // A member the reader could not hold whole.
    m_package.members["Puzzles/huge.bpz"] = Bytes(ByteReader::kMaxSize + 1, 0);
    EXPECT_FALSE(open("Puzzles/huge.bpz", true).found);
}

TEST_F(PuzzleSetSourceTest, ASetThatCannotBePlayedGivesWayToTheDefault) {
    m_package.members[kDefaultPuzzleSetPath] = m_packaged;
    const std::string mine = m_temp.file("mine.bpz");
    Bytes refused = m_own;
    // Spoils the first byte of the magic, so the file is there and can be opened but is refused as
    // a set.
    refused[0] = 'X';
    struct Case {
        const char* name;
        bool write;
        Bytes bytes;
        bool fellBack;
    };
    const Case cases[] = {
        {"a set that reads", true, m_own, false},
        {"a file that is gone", false, {}, true},
        {"a refused file", true, refused, true},
        // The editor can save a set of none; there is no puzzle 0 to play.
        {"an empty set", true, setBytes(0, 4), true},
    };
    for (const Case& c : cases) {
        ::remove(mine.c_str());
        // The file of the previous case has been removed, since the case of the missing file comes
        // right after one that wrote it.
        if (c.write) {
            writeBytes(mine, c.bytes);
        }
        const PlayablePuzzleSet set =
            openPlayablePuzzleSet(String(mine.c_str()), false, m_package.opener());
        ASSERT_NE(set.puzzles, nullptr) << c.name;
        EXPECT_GT(set.puzzles->getCount(), 0) << c.name;
        EXPECT_EQ(set.fellBack, c.fellBack) << c.name;
        // The CRC must belong to the set that is handed out, so after falling back it is the
        // default's and not that of the refused file.
        EXPECT_EQ(set.crc, crcOf(c.fellBack ? m_packaged : m_own)) << c.name;
        EXPECT_EQ(set.puzzles->getCount(), c.fellBack ? 2 : 1) << c.name;
    }
}

TEST_F(PuzzleSetSourceTest, ADefaultSetThatCannotBePlayedEndsTheProgram) {
    const String gone("Puzzles/gone.bpz");
    // Neither the named set nor the default is in the package at this point, which is reported as
    // missing. Once a default exists but cannot be used, the message is the other one.
    EXPECT_EXIT(openPlayablePuzzleSet(gone, true, m_package.opener()), testing::ExitedWithCode(1),
                "Missing data file");
    Bytes damaged = m_packaged;
    // Turns the count from 2 into 255, whose table alone would need 1020 bytes, while the whole
    // file has 94.
    damaged[4] = 0xFF;
    for (const Bytes& bytes : {damaged, setBytes(0, 4)}) {
        m_package.members[kDefaultPuzzleSetPath] = bytes;
        // The call runs in a child process, so its exit does not end the test and both kinds of
        // bad default can be tried.
        EXPECT_EXIT(openPlayablePuzzleSet(gone, true, m_package.opener()),
                    testing::ExitedWithCode(1), "Corrupt data file");
    }
}

TEST(PuzzleSetProgressTest, TheExtraIsTheCrcsBitsAsASignedInteger) {
    // Values up to 0x7FFFFFFF stay as they are, and from 0x80000000 on 2^32 is taken off:
    // 0xA3003AEC is 2734701292, and less 4294967296 that is -1560266004.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0u, 0},
        {0x7FFFFFFFu, 0x7FFFFFFF},
        {0x80000000u, INT32_MIN},
        {0x80000001u, -2147483647},
        {0xFFFFFFFFu, -1},
        {0xA3003AECu, -1560266004},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(puzzleProgressExtra(c.first), c.second) << std::hex << c.first;
        PuzzleSetBytes set;
        set.crc = c.first;
        // The member must agree with the free function, so progress gets the same number whichever
        // of the two is used.
        EXPECT_EQ(set.progressExtra(), c.second);
    }
}

} // namespace
