#pragma once
// One read-write cycle of a puzzle-set file, run twice: an input the reader
// takes is serialised, the result read and serialised again. The first
// output must read back, keep every rule the reader enforces, and be a fixed
// point, or a set opened and saved in the editor would change with every
// save. The fuzz target, its seed writer and the replay of stored findings
// share this code; it touches no file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PuzzleSetRoundTrip {
    bool accepted = false;       // the reader took the input
    std::vector<uint8_t> first;  // the set written after reading the input
    std::vector<uint8_t> second; // the set written after reading first
    // Empty when all held; otherwise what went wrong.
    std::string fault;
};

PuzzleSetRoundTrip roundTripPuzzleSet(const uint8_t* data, size_t size);

// The name of the target, also that of its corpus and findings folders.
constexpr const char* kPuzzleSetTargetName = "bpz";
