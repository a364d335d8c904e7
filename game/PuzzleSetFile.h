#pragma once
// The puzzle-set file (".bpz"): "BPZ0", a count N (i32), N record offsets
// (u32, from the start of the file), then the records. A record is the name
// (u32 length, then the bytes), rows, columns, danger increments and shot
// allowance (i32 each) and rows x columns cell kinds, one byte each,
// row-major. All integers are little-endian. The writer places the records
// one after the other behind the offsets; the reader follows the offsets, so
// records may lie anywhere, in any order, but no two share a byte.
//
// The reader takes only what the game itself makes: 0 to 1000 puzzles, every
// record wholly inside the file and apart from the others, a name of at most
// kMaxNameLength bytes, 1 to 30 rows, 3 to 20 columns, a danger limit of at
// least 1 and kinds 0 to 12. Anything else refuses the whole set
// with no partial result, and nothing is allocated for it beyond the file's
// own bytes. The shot allowance is taken as read.

#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AssetIO;
class ByteReader;
class ByteWriter;
class Puzzle;
class PuzzleArray;

namespace PuzzleSetFile {
constexpr int32_t kMaxPuzzles = 1000;
constexpr int32_t kMinRows = 1;
constexpr int32_t kMaxRows = 30;
constexpr int32_t kMinColumns = 3;
constexpr int32_t kMaxColumns = 20;
constexpr int32_t kMinDangerIncrements = 1;
constexpr uint8_t kMaxKind = 12;
} // namespace PuzzleSetFile

// The whole stream, from its start, up to ByteReader::kMaxSize. The stream is
// closed in every case. Null when the set is refused or too large.
std::unique_ptr<PuzzleArray> readPuzzleSet(AssetIO* stream);
// The set in reader's bytes (all of them, whatever its position); null when
// refused.
std::unique_ptr<PuzzleArray> readPuzzleSet(ByteReader& reader);
// A player's set file, read as every player's set is read: a regular file
// of at most ByteReader::kMaxSize bytes (a FIFO, a folder or a missing file
// is no set). Null when it cannot be read so or is refused; nothing stands
// in for it.
std::unique_ptr<PuzzleArray> readPuzzleSetFile(const String& path);
// One record at the reader's position, into puzzle (every field), leaving the
// reader just past it. On a refusal puzzle is left as it was and the reader's
// position is not defined.
bool readPuzzleRecord(Puzzle& puzzle, ByteReader& reader);

// The bytes of a whole file holding the set.
std::vector<uint8_t> serializePuzzleSet(const PuzzleArray& set);
// Appends one record.
void writePuzzleRecord(ByteWriter& out, const Puzzle& puzzle);
// Replaces the file at path atomically: false, and the old file as it was,
// when any step of writing fails. A set the reader would refuse (more than
// kMaxPuzzles, a record outside its limits, more than ByteReader::kMaxSize
// bytes) is not written at all, so whatever is saved opens again.
bool writePuzzleSet(const String& path, const PuzzleArray& set);
