#pragma once
// One puzzle of a puzzle set: a fixed starting board (its size and the kind of
// every visible cell, row 0 at the ceiling), the danger limit the ceiling
// presses down at, and the shots against which the level bonus is measured.
// Cells are row-major, cell (row, column) at row * columns + column, each a
// piece kind of BloopDesc (0 empty). The puzzle owns its cells; the name is a
// shared String.
//
// Copying makes a full copy. Assigning onto an existing puzzle is different on
// purpose: the target takes the name, size and cells of the source but keeps
// its own danger increments and shot allowance, because the editor stores an
// edited board over a stored puzzle this way and sets the danger itself. For
// the same reason a puzzle cannot be move-assigned, which keeps it out of
// container operations that would shift puzzles by assignment.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Puzzle {
public:
    // An empty name, no rows, no cells, no danger, no shots.
    Puzzle();
    // cells must hold rows * columns kinds (fatal otherwise); rows and
    // columns must not be negative.
    Puzzle(const String& name, int32_t rows, int32_t columns, std::vector<uint8_t> cells,
           int32_t dangerIncrements, int32_t shotAllowance);
    Puzzle(const Puzzle& other);
    Puzzle(Puzzle&& other) = default;
    // Takes name, rows, columns and cells; keeps this danger and allowance.
    Puzzle& operator=(const Puzzle& other);
    Puzzle& operator=(Puzzle&& other) = delete;

    // Every field of other, danger and allowance included.
    void copyFrom(const Puzzle& other);

    const String& getName() const { return m_name; }
    int32_t getRows() const { return m_rows; }
    int32_t getColumns() const { return m_columns; }
    int32_t getDangerIncrements() const { return m_dangerIncrements; }
    int32_t getShotAllowance() const { return m_shotAllowance; }
    void setDangerIncrements(int32_t value) { m_dangerIncrements = value; }

    // The kind at (row, column); a cell outside the grid is fatal.
    uint8_t getCell(int32_t row, int32_t column) const;
    // All rows * columns kinds, row-major.
    const std::vector<uint8_t>& getCells() const { return m_cells; }
    // The bytes of this puzzle's record in a set file: name length + rows x
    // columns + 20.
    uint32_t getRecordSize() const;

private:
    String m_name;
    int32_t m_rows;
    int32_t m_columns;
    std::vector<uint8_t> m_cells;
    int32_t m_dangerIncrements;
    int32_t m_shotAllowance;
};
