/*
 * Parses the bytes of a settings file into a PrefSaverFile, front to back in one pass. Flags are
 * raised as each section is passed, so after a cut the caller can tell which parts hold read data
 * and which still have their initial values. Nothing is applied to any settings here.
 */
#include "settings/PrefSaverFile.h"

#include "core/ByteReader.h"

namespace {

// Five characters are compared; the terminating zero is not part of the file.
const char kMagic[] = "PRF23";

// Stops the parse where the reader stopped: the file is damaged from here.
PrefSaverFile& cut(PrefSaverFile& file, const ByteReader& reader) {
    // Flags and entries gathered so far are left as they are, so the part before the cut stays
    // usable.
    file.status = {UserFileOutcome::Damaged, reader.offset()};
    return file;
}

} // namespace

PrefSaverFile parsePrefSaver(const std::vector<uint8_t>& bytes) {
    PrefSaverFile file;
    ByteReader reader(bytes.data(), bytes.size());
    if (!reader.expectMagic(kMagic, 5)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    for (int32_t& value : file.values) {
        if (!reader.readInt32(value)) {
            // A header that ends early counts as Foreign rather than Damaged. Some values may
            // already be filled in by then, so headerRead, still false, is what tells whether to
            // use them.
            file.status = {UserFileOutcome::Foreign, 0};
            return file;
        }
    }
    if (!reader.readBytes(file.reserved, sizeof file.reserved)) {
        file.status = {UserFileOutcome::Foreign, 0};
        return file;
    }
    file.headerRead = true;

    if (!reader.readString(file.name)) {
        return cut(file, reader);
    }
    file.nameRead = true;
    int32_t ignored = 0;
    // The value is not kept, but it has to be read to bring the reader to the piece count.
    if (!reader.readInt32(ignored)) {
        return cut(file, reader);
    }

    int32_t pieceCount = 0;
    if (!reader.readInt32(pieceCount)) {
        return cut(file, reader);
    }
    file.pieceCountRead = true;
    // The first entry is always there, even when the count says none.
    const int64_t pieceEntries = pieceCount < 1 ? 1 : pieceCount;
    // A count of 0 or -3 still reads one entry, while a count of 4 reads four.
    for (int64_t i = 0; i < pieceEntries; ++i) {
        PrefSaverPieceSet set;
        if (!reader.readString(set.name) || !reader.readInt32(set.selected)) {
            return cut(file, reader);
        }
        file.pieceSets.push_back(set);
    }

    if (!reader.readInt32(file.musicIndex)) {
        return cut(file, reader);
    }
    file.musicRead = true;

    int32_t backgroundCount = 0;
    if (!reader.readInt32(backgroundCount)) {
        return cut(file, reader);
    }
    // Reached means the count was read, Whole that each entry was too. With a count of 3 and a cut
    // in the third entry, two entries are kept and only Reached is true; a count of 0 or less sets
    // both with no entries.
    file.backgroundsReached = true;
    for (int32_t i = 0; i < backgroundCount; ++i) {
        PrefSaverBackground background;
        if (!reader.readString(background.path) || !reader.readInt32(background.enabled) ||
            !reader.readInt32(background.imported)) {
            return cut(file, reader);
        }
        file.backgrounds.push_back(background);
    }
    file.backgroundsWhole = true;

    int32_t puzzleCount = 0;
    if (!reader.readInt32(puzzleCount)) {
        return cut(file, reader);
    }
    file.puzzleSetsReached = true;
    for (int32_t i = 0; i < puzzleCount; ++i) {
        PrefSaverPuzzleSet set;
        if (!reader.readString(set.path) || !reader.readInt32(set.builtIn) ||
            !reader.readInt32(set.current)) {
            return cut(file, reader);
        }
        file.puzzleSets.push_back(set);
    }
    file.puzzleSetsWhole = true;
    // Bytes after the last puzzle set do not change the outcome; they show as an offset below the
    // file size, which needsDamagedCopy checks.
    file.status = {UserFileOutcome::Complete, reader.offset()};
    return file;
}
