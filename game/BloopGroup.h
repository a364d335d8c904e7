#pragma once
// A maximal set of connected cells holding pieces of one kind. Owned by the
// board's group list; the cells belong to the board's rows.

#include <cstdint>
#include <vector>

struct BoardCell;

class BloopGroup {
public:
    BloopGroup() = default;
    BloopGroup(const BloopGroup&) = delete;
    BloopGroup& operator=(const BloopGroup&) = delete;

    // An empty group takes the cell's kind (which must be below 13); otherwise
    // the kinds must match. Either failure is fatal. Sets the cell's group.
    void add(BoardCell* cell);
    // Takes the cell out and clears its group pointer.
    void remove(BoardCell* cell);
    // Moves every cell of other (which must have this kind) into this group.
    void merge(BloopGroup* other);
    // Forgets every cell, leaving their group pointers alone.
    void clear();

    int32_t size() const { return static_cast<int32_t>(m_cells.size()); }
    uint8_t getKind() const { return m_kind; }
    std::vector<BoardCell*>::const_iterator begin() const { return m_cells.begin(); }
    std::vector<BoardCell*>::const_iterator end() const { return m_cells.end(); }
    const std::vector<BoardCell*>& cells() const { return m_cells; }

    bool isVisited() const { return m_visited != 0; }
    void setVisited(bool visited) { m_visited = visited ? 1 : 0; }

private:
    uint8_t m_kind = 0;
    std::vector<BoardCell*> m_cells;
    uint8_t m_visited = 0;
};
