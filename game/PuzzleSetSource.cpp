#include "game/PuzzleSetSource.h"

#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "core/String.h"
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
