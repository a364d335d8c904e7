#include "game/PuzzleSetSource.h"

#include "core/AssetIO.h"
#include "core/FatalAlert.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "game/PuzzleSetFile.h"
#include "game/StreamCrc32.h"

#include <cstring>

namespace {

bool loadPackageMember(const String& path, const PackageStreamOpener& openPackage,
                       ByteReader& bytes) {
    if (!openPackage) {
        return false;
    }
    const RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(openPackage(path));
    if (!stream) {
        return false;
    }
    const ByteReader::LoadResult loaded = bytes.loadStream(stream.get());
    stream->close();
    return loaded == ByteReader::kLoaded;
}

// The set in bytes when it can be played: read, and holding a puzzle (the
// editor can save a set of none, and there is no first puzzle to play).
bool readPlayable(PuzzleSetBytes& file, PlayablePuzzleSet& out) {
    if (!file.found) {
        return false;
    }
    std::unique_ptr<PuzzleArray> set = readPuzzleSet(file.bytes);
    if (set == nullptr || set->getCount() == 0) {
        return false;
    }
    out.puzzles = std::move(set);
    out.crc = file.crc;
    return true;
}

} // namespace

int32_t puzzleProgressExtra(uint32_t crc) {
    int32_t extra = 0;
    std::memcpy(&extra, &crc, sizeof extra);
    return extra;
}

int32_t PuzzleSetBytes::progressExtra() const {
    return puzzleProgressExtra(crc);
}

PuzzleSetBytes openPuzzleSet(const String& path, bool builtIn,
                             const PackageStreamOpener& openPackage) {
    PuzzleSetBytes result;
    // loadFile takes regular files only: a FIFO in the set's place would
    // block the menu, a directory has no bytes.
    result.found = !builtIn && result.bytes.loadFile(path) == ByteReader::kLoaded;
    if (!result.found) {
        result.found = loadPackageMember(path, openPackage, result.bytes);
    }
    if (!result.found) {
        result.bytes = ByteReader();
        return result;
    }
    result.crc = bytesCrc32(result.bytes.bytes().data(), result.bytes.size());
    return result;
}

PlayablePuzzleSet openPlayablePuzzleSet(const String& path, bool builtIn,
                                        const PackageStreamOpener& openPackage) {
    PlayablePuzzleSet result;
    PuzzleSetBytes chosen = openPuzzleSet(path, builtIn, openPackage);
    if (readPlayable(chosen, result)) {
        return result;
    }
    result.fellBack = true;
    PuzzleSetBytes fallback = openPuzzleSet(String(kDefaultPuzzleSetPath), true, openPackage);
    if (!fallback.found) {
        showMissingDataFile();
    }
    if (!readPlayable(fallback, result)) {
        showCorruptDataFile();
    }
    return result;
}
