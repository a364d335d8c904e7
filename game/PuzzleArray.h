#pragma once
// The puzzles of one puzzle set, in play order: a fixed count of Puzzles,
// owned. Puzzle mode's rules own the array of the set they play; the puzzles
// are destroyed from the last to the first.

#include "game/Puzzle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PuzzleArray {
public:
    // count puzzles, each with an empty name and no cells; a negative count is
    // fatal.
    explicit PuzzleArray(int32_t count);
    // Takes the puzzles as they are.
    explicit PuzzleArray(std::vector<Puzzle> puzzles);
    ~PuzzleArray();
    PuzzleArray(const PuzzleArray&) = delete;
    PuzzleArray& operator=(const PuzzleArray&) = delete;

    int32_t getCount() const { return static_cast<int32_t>(m_puzzles.size()); }
    // Puzzle index, 0 to getCount() - 1; any other index is fatal.
    Puzzle& at(int32_t index);
    const Puzzle& at(int32_t index) const;

private:
    std::vector<Puzzle> m_puzzles;
};
