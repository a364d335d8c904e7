/*
 * Reads a puzzle set, holds it against the reader's limits, writes it, then reads and writes that
 * output once more. A refused input returns with accepted false and fault empty, so it does not
 * count as a failure. Once a set is accepted, the first problem found fills fault and ends the
 * cycle, and outputs not yet made stay empty.
 */
#include "tests/fuzz/PuzzleSetRoundTrip.h"

#include "core/ByteReader.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"

#include <memory>

namespace {

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The reader's rules, checked on what it gave rather than on the bytes.
std::string brokenRule(const PuzzleArray& set) {
    if (!inRange(set.getCount(), 0, PuzzleSetFile::kMaxPuzzles)) {
        return "a count the reader refuses";
    }
    for (int32_t i = 0; i < set.getCount(); ++i) {
        const Puzzle& p = set.at(i);
        if (!inRange(p.getRows(), PuzzleSetFile::kMinRows, PuzzleSetFile::kMaxRows) ||
            !inRange(p.getColumns(), PuzzleSetFile::kMinColumns, PuzzleSetFile::kMaxColumns)) {
            return "puzzle " + std::to_string(i) + " has a size the reader refuses";
        }
        if (p.getDangerIncrements() < PuzzleSetFile::kMinDangerIncrements) {
            return "puzzle " + std::to_string(i) + " has a danger limit the reader refuses";
        }
        // Kinds are unsigned bytes, so only the upper bound needs a test.
        for (const uint8_t kind : p.getCells()) {
            if (kind > PuzzleSetFile::kMaxKind) {
                return "puzzle " + std::to_string(i) + " has a kind the reader refuses";
            }
        }
    }
    return std::string();
}

std::unique_ptr<PuzzleArray> read(const std::vector<uint8_t>& bytes) {
    ByteReader reader(bytes);
    return readPuzzleSet(reader);
}

} // namespace

PuzzleSetRoundTrip roundTripPuzzleSet(const uint8_t* data, size_t size) {
    PuzzleSetRoundTrip result;
    // The vector is a temporary that is gone after this statement, so the set must not refer to
    // its bytes.
    const std::unique_ptr<PuzzleArray> set = read(std::vector<uint8_t>(data, data + size));
    result.accepted = set != nullptr;
    if (!set) {
        return result;
    }
    result.fault = brokenRule(*set);
    if (!result.fault.empty()) {
        return result;
    }
    result.first = serializePuzzleSet(*set);
    const std::unique_ptr<PuzzleArray> again = read(result.first);
    if (!again) {
        result.fault = "the first output does not read back";
        return result;
    }
    result.second = serializePuzzleSet(*again);
    // Only the two outputs are compared; first may differ from the input without a fault.
    if (result.first != result.second) {
        result.fault = "the second output differs from the first (" +
                       std::to_string(result.first.size()) + " vs " +
                       std::to_string(result.second.size()) + " bytes)";
    }
    return result;
}
