#include "game/PuzzleSetFile.h"

#include "core/AssetIO.h"
#include "core/AtomicFile.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "game/Puzzle.h"
#include "game/PuzzleArray.h"
#include "records/NameLength.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

const char kMagic[] = "BPZ0";
constexpr size_t kMagicSize = 4;
constexpr size_t kHeaderSize = kMagicSize + 4;

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// Moves the reader to an absolute position; false past the end.
bool seekTo(ByteReader& reader, size_t position) {
    reader.rewind();
    return reader.skip(position);
}

// The fixed fields of a record, and where its cells begin.
struct RecordLayout {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t danger = 0;
    int32_t shots = 0;
    size_t cellsStart = 0;

    size_t cellCount() const { return static_cast<size_t>(rows) * static_cast<size_t>(columns); }
};

// Checks one record at the reader's position, allocating nothing, and leaves
// the reader just past it.
bool checkRecord(ByteReader& reader, RecordLayout& layout) {
    uint32_t nameLength = 0;
    if (!reader.readUInt32(nameLength) || nameLength > kMaxNameLength || !reader.skip(nameLength)) {
        return false;
    }
    reader.readInt32(layout.rows);
    reader.readInt32(layout.columns);
    reader.readInt32(layout.danger);
    reader.readInt32(layout.shots);
    if (reader.failed() ||
        !inRange(layout.rows, PuzzleSetFile::kMinRows, PuzzleSetFile::kMaxRows) ||
        !inRange(layout.columns, PuzzleSetFile::kMinColumns, PuzzleSetFile::kMaxColumns) ||
        layout.danger < PuzzleSetFile::kMinDangerIncrements) {
        return false;
    }
    layout.cellsStart = reader.offset();
    if (!reader.skip(layout.cellCount())) {
        return false;
    }
    const uint8_t* const cells = reader.bytes().data() + layout.cellsStart;
    for (size_t i = 0; i < layout.cellCount(); ++i) {
        if (cells[i] > PuzzleSetFile::kMaxKind) {
            return false;
        }
    }
    return true;
}

// Offset i of the table; false past the end.
bool recordOffset(ByteReader& reader, int32_t index, uint32_t& offset) {
    return seekTo(reader, kHeaderSize + 4u * static_cast<size_t>(index)) &&
           reader.readUInt32(offset);
}

// Where one record lies in the file: [start, end[.
struct RecordSpan {
    size_t start;
    size_t end;
};

// Whether no two of the records share a byte. The writer never makes a set whose records
// overlap, and one that does would let a few kilobytes of file stand for a thousand copies
// of one long name.
bool noneOverlap(RecordSpan* spans, size_t count) {
    std::sort(spans, spans + count,
              [](const RecordSpan& a, const RecordSpan& b) { return a.start < b.start; });
    for (size_t i = 1; i < count; ++i) {
        if (spans[i].start < spans[i - 1].end) {
            return false;
        }
    }
    return true;
}

// Whether the reader takes the whole set, allocating nothing; count is its
// number of puzzles then.
bool checkSet(ByteReader& reader, int32_t& count) {
    if (reader.truncated()) {
        return false;
    }
    reader.rewind();
    if (!reader.expectMagic(kMagic, kMagicSize) || !reader.readInt32(count) ||
        !inRange(count, 0, PuzzleSetFile::kMaxPuzzles) ||
        !reader.skip(4u * static_cast<size_t>(count))) {
        return false;
    }
    std::array<RecordSpan, PuzzleSetFile::kMaxPuzzles> spans;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        RecordLayout layout;
        if (!recordOffset(reader, i, offset) || !seekTo(reader, offset) ||
            !checkRecord(reader, layout)) {
            return false;
        }
        spans[static_cast<size_t>(i)] = RecordSpan{offset, reader.offset()};
    }
    return noneOverlap(spans.data(), static_cast<size_t>(count));
}

} // namespace

std::unique_ptr<PuzzleArray> readPuzzleSet(AssetIO* stream) {
    if (stream == nullptr) {
        return nullptr;
    }
    ByteReader reader;
    const ByteReader::LoadResult loaded = reader.loadStream(stream);
    stream->close();
    if (loaded != ByteReader::kLoaded) {
        return nullptr;
    }
    return readPuzzleSet(reader);
}

std::unique_ptr<PuzzleArray> readPuzzleSet(ByteReader& reader) {
    // Every record is checked before anything is made, so a damaged set
    // costs no more memory than its bytes.
    int32_t count = 0;
    if (!checkSet(reader, count)) {
        return nullptr;
    }
    std::vector<Puzzle> puzzles(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        if (!recordOffset(reader, i, offset) || !seekTo(reader, offset) ||
            !readPuzzleRecord(puzzles[static_cast<size_t>(i)], reader)) {
            return nullptr;
        }
    }
    return std::unique_ptr<PuzzleArray>(new PuzzleArray(std::move(puzzles)));
}

bool readPuzzleRecord(Puzzle& puzzle, ByteReader& reader) {
    const size_t start = reader.offset();
    RecordLayout layout;
    if (!checkRecord(reader, layout)) {
        return false;
    }
    const size_t end = reader.offset();
    // The name as every file's strings are read: up to its first NUL.
    String name;
    seekTo(reader, start);
    reader.readString(name);
    seekTo(reader, end);
    const uint8_t* const cells = reader.bytes().data() + layout.cellsStart;
    puzzle.copyFrom(Puzzle(name, layout.rows, layout.columns,
                           std::vector<uint8_t>(cells, cells + layout.cellCount()), layout.danger,
                           layout.shots));
    return true;
}

void writePuzzleRecord(ByteWriter& out, const Puzzle& puzzle) {
    out.writeString(puzzle.getName());
    out.writeInt32(puzzle.getRows());
    out.writeInt32(puzzle.getColumns());
    out.writeInt32(puzzle.getDangerIncrements());
    out.writeInt32(puzzle.getShotAllowance());
    out.writeBytes(puzzle.getCells().data(), puzzle.getCells().size());
}

std::vector<uint8_t> serializePuzzleSet(const PuzzleArray& set) {
    const int32_t count = set.getCount();
    ByteWriter out;
    out.writeMagic(kMagic);
    out.writeInt32(count);
    uint32_t offset = static_cast<uint32_t>(kHeaderSize) + 4u * static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        out.writeUInt32(offset);
        offset += set.at(i).getRecordSize();
    }
    for (int32_t i = 0; i < count; ++i) {
        writePuzzleRecord(out, set.at(i));
    }
    return out.bytes();
}

std::unique_ptr<PuzzleArray> readPuzzleSetFile(const String& path) {
    ByteReader reader;
    if (reader.loadFile(path) != ByteReader::kLoaded) {
        return nullptr;
    }
    return readPuzzleSet(reader);
}

bool writePuzzleSet(const String& path, const PuzzleArray& set) {
    const std::vector<uint8_t> bytes = serializePuzzleSet(set);
    // A set the reader would refuse could never be opened again: it is not
    // written, and the old file stays.
    if (bytes.size() > ByteReader::kMaxSize) {
        return false;
    }
    ByteReader check(bytes);
    int32_t count = 0;
    if (!checkSet(check, count)) {
        return false;
    }
    return writeFileAtomically(path, bytes);
}
