#pragma once
// One load-and-save cycle of a per-user file, as the program does it, run
// twice: the bytes are parsed, applied to a fresh object, serialised, and the
// result is parsed, applied and serialised again. Whatever a file held, the
// first save must already be a fixed point, or a player's file would drift a
// little with every run. The fuzz targets, the seed writer and the replay of
// stored findings share this code; it touches no file.

#include <cstdint>
#include <string>
#include <vector>

enum class RecordKind { PrefSaver, HighScores, Profiles, Progress, WindowState, FullScreen, Menu };

constexpr int kRecordKindCount = 7;

// The target names, also the folder names of the corpora and findings.
const char* recordKindName(RecordKind kind);
bool recordKindFromName(const std::string& name, RecordKind& kind);

struct RoundTripResult {
    std::vector<uint8_t> first;  // the save after loading the input
    std::vector<uint8_t> second; // the save after loading the first save
    bool firstReadWhole = false; // the first save parsed as complete
    bool stable() const { return firstReadWhole && first == second; }
};

RoundTripResult roundTripRecord(RecordKind kind, const uint8_t* data, size_t size);

// Whether a user file exists, for the settings store: a fixed answer from the
// path alone, so that runs repeat and both branches are taken.
bool fakeFileExists(const std::string& path);
