#pragma once
// "PrefSaver.dat" as read, before anything of it reaches the settings store.
// The parser records each part as far as it got; Preferences::apply decides
// what a cut file keeps. After the five-byte magic "PRF23" nothing is aligned.

#include "core/String.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

struct PrefSaverPieceSet {
    String name;
    int32_t selected = 0;
};

struct PrefSaverBackground {
    String path;
    int32_t enabled = 0;
    int32_t imported = 0;
};

struct PrefSaverPuzzleSet {
    String path;
    int32_t builtIn = 0;
    int32_t current = 0;
};

struct PrefSaverFile {
    static constexpr int kValues = 15;

    UserFileStatus status;
    // The 15 values and the 8 reserved bytes (73 bytes with the magic);
    // without them the file counts as foreign.
    bool headerRead = false;
    int32_t values[kValues] = {};
    uint8_t reserved[8] = {};
    bool nameRead = false;
    String name;
    // Piece sets: the first entry is read (and ignored) whatever the count.
    bool pieceCountRead = false;
    std::vector<PrefSaverPieceSet> pieceSets;
    bool musicRead = false;
    int32_t musicIndex = 0;
    // A list is "reached" once its count was read, "whole" when every entry
    // it promised was read.
    bool backgroundsReached = false;
    bool backgroundsWhole = false;
    std::vector<PrefSaverBackground> backgrounds;
    bool puzzleSetsReached = false;
    bool puzzleSetsWhole = false;
    std::vector<PrefSaverPuzzleSet> puzzleSets;
};

PrefSaverFile parsePrefSaver(const std::vector<uint8_t>& bytes);
