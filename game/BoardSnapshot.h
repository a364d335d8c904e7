#pragma once
// What one shot can change in play, kept so that the shot can be taken back
// (the mulligan): the kinds of the visible cells, the cannon and next pieces,
// row 0's shift, the danger, the score, the ceiling press and the gameplay
// generator, so the pieces after a retaken shot are the same as before. The
// hidden rows, the loader piece, the shot count and the statistics are not
// kept. A plain member of the Game; captured before every shot.

#include "core/MersenneTwister.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Game;

class BoardSnapshot {
public:
    BoardSnapshot() = default;
    explicit BoardSnapshot(Game* game) { capture(game); }

    void capture(Game* game);
    bool hasData() const { return !m_cells.empty(); }
    // Restoring into a board of another size ends the program.
    void restore(Game* game);

    // Native little-endian, no magic; the ceiling press is not written.
    bool save(const String& path) const;
    bool load(const String& path);

    int32_t getRows() const { return m_rows; }
    int32_t getColumns() const { return m_columns; }
    uint8_t kindAt(int32_t row, int32_t col) const {
        return m_cells[static_cast<size_t>(row * m_columns + col)];
    }
    int32_t getScore() const { return m_score; }
    float getDanger() const { return m_danger; }

private:
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    std::vector<uint8_t> m_cells;
    uint8_t m_cannonKind = 0;
    uint8_t m_nextKind = 0;
    uint8_t m_shifted = 0;
    float m_danger = 0.0f;
    int32_t m_dangerLimit = 0;
    int32_t m_score = 0;
    int32_t m_ceilingShift = 0;
    MersenneTwister m_random;
};
