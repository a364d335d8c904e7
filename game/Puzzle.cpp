/*
 * Holds one puzzle as a grid of kinds whose cell count always matches its size. The constructor
 * checks this, getCell relies on it for indexing, and assignment and copyFrom keep it by copying
 * size and cells together.
 */
#include "game/Puzzle.h"

#include "core/Precondition.h"

#include <utility>

Puzzle::Puzzle() : m_rows(0), m_columns(0), m_dangerIncrements(0), m_shotAllowance(0) {}

Puzzle::Puzzle(const String& name, int32_t rows, int32_t columns, std::vector<uint8_t> cells,
               int32_t dangerIncrements, int32_t shotAllowance)
    : m_name(name), m_rows(rows), m_columns(columns), m_cells(std::move(cells)),
      m_dangerIncrements(dangerIncrements), m_shotAllowance(shotAllowance) {
    // Has to come before the product: as size_t, -2 times -3 wraps round to 6 and would match six
    // cells.
    bloopRequire(rows >= 0 && columns >= 0, "Puzzle: a negative size");
    bloopRequire(m_cells.size() == static_cast<size_t>(rows) * static_cast<size_t>(columns),
                 "Puzzle: cells do not match rows x columns");
}

Puzzle::Puzzle(const Puzzle& other)
    : m_name(other.m_name), m_rows(other.m_rows), m_columns(other.m_columns),
      m_cells(other.m_cells), m_dangerIncrements(other.m_dangerIncrements),
      m_shotAllowance(other.m_shotAllowance) {}

Puzzle& Puzzle::operator=(const Puzzle& other) {
    m_name = other.m_name;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_cells = other.m_cells;
    return *this;
}

void Puzzle::copyFrom(const Puzzle& other) {
    *this = other;
    // The assignment leaves these two as they were, so a full copy sets them itself.
    m_dangerIncrements = other.m_dangerIncrements;
    m_shotAllowance = other.m_shotAllowance;
}

uint8_t Puzzle::getCell(int32_t row, int32_t column) const {
    bloopRequire(row >= 0 && row < m_rows && column >= 0 && column < m_columns,
                 "Puzzle::getCell: a cell outside the puzzle");
    return m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_columns) +
                   static_cast<size_t>(column)];
}

// The 20 is the name's 4-byte length plus four 4-byte integers: a 5-byte name and 10 x 8 cells
// give 5 + 80 + 20 = 105.
uint32_t Puzzle::getRecordSize() const {
    return m_name.length() + static_cast<uint32_t>(m_cells.size()) + 20u;
}
