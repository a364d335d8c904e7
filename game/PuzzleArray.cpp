/*
 * Wraps a vector whose length is settled at construction; at() checks each index before using it.
 */
#include "game/PuzzleArray.h"

#include "core/Precondition.h"

#include <utility>

PuzzleArray::PuzzleArray(int32_t count) {
    bloopRequire(count >= 0, "PuzzleArray: a negative count");
    m_puzzles.resize(static_cast<size_t>(count));
}

PuzzleArray::PuzzleArray(std::vector<Puzzle> puzzles) : m_puzzles(std::move(puzzles)) {}

PuzzleArray::~PuzzleArray() {
    // A vector does not promise the order in which it destroys its elements, so popping from the
    // back fixes it.
    while (!m_puzzles.empty()) {
        m_puzzles.pop_back();
    }
}

Puzzle& PuzzleArray::at(int32_t index) {
    bloopRequire(index >= 0 && index < getCount(), "PuzzleArray::at: an index outside the set");
    return m_puzzles[static_cast<size_t>(index)];
}

const Puzzle& PuzzleArray::at(int32_t index) const {
    bloopRequire(index >= 0 && index < getCount(), "PuzzleArray::at: an index outside the set");
    return m_puzzles[static_cast<size_t>(index)];
}
