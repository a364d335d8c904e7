#pragma once
// Where the bytes of a puzzle set come from, for everything that plays a set
// or keys saved progress by it (the game screen, the main menu, the headless
// runner): a built-in set is a member of the asset package; a player's set is
// a regular file on disk, and when that cannot be read whole (it is gone, is
// not a regular file, or is over ByteReader::kMaxSize) the package member of
// the same path stands in, as it always has. The CRC of the bytes names the
// set in the progress store, so everyone who asks gets the same value for the
// same set.
//
// The package is reached through an opener the caller passes, because the
// game model links no asset code; the set is named by its path and whether it
// ships in the package, as the settings store's PuzzleSetInfo holds them.

#include "core/ByteReader.h"
#include "core/String.h"
#include "game/PuzzleArray.h"

#include <cstdint>
#include <functional>
#include <memory>

class AssetIO;

// The set that ships as the default, and stands in for any set that cannot
// be played.
constexpr const char* kDefaultPuzzleSetPath = "Puzzles/default.bpz";

// Opens the package member at path: a stream the caller owns (count 1), or
// null when there is none.
using PackageStreamOpener = std::function<AssetIO*(const String& path)>;

struct PuzzleSetBytes {
    // Whether a file or member was read; the rest is empty or 0 otherwise.
    bool found = false;
    // The whole file, at most ByteReader::kMaxSize bytes.
    ByteReader bytes;
    // CRC-32 of the whole file, the value streamCrc32 gives for it.
    uint32_t crc = 0;

    int32_t progressExtra() const;
};

// The progress store's extra integer for a set of this CRC: its 32 bits read
// as a signed integer.
int32_t puzzleProgressExtra(uint32_t crc);

// path is "Puzzles/<name>" for a set that ships (builtIn) or a player's file.
// A set found nowhere is not found. openPackage may be empty.
PuzzleSetBytes openPuzzleSet(const String& path, bool builtIn,
                             const PackageStreamOpener& openPackage);

// A puzzle set as a game plays it: its puzzles (at least one) and the CRC
// its saved progress is keyed by.
struct PlayablePuzzleSet {
    std::unique_ptr<PuzzleArray> puzzles;
    uint32_t crc = 0;
    // The chosen set was missing, refused or empty and the default set
    // plays instead; a place saved in the other set must not be continued.
    bool fellBack = false;
};

// The chosen set (as openPuzzleSet finds it), or the package's default set
// when the chosen one is not there, is refused, or holds no puzzle. A default
// set missing from the package ends the program with "Missing data file", a
// refused or empty one with "Corrupt data file".
PlayablePuzzleSet openPlayablePuzzleSet(const String& path, bool builtIn,
                                        const PackageStreamOpener& openPackage);

// Which set a Puzzle game plays: its path and whether it ships, as the
// settings store names it, and how to open the package's members.
struct PuzzleSetChoice {
    String path = String(kDefaultPuzzleSetPath);
    bool builtIn = true;
    PackageStreamOpener openPackage;
};
