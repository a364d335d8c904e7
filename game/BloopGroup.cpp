/*
 * Keeps a list of cells of one kind in step with each cell's pointer back to its group.
 */
#include "game/BloopGroup.h"

#include "core/Precondition.h"
#include "game/BloopDesc.h"
#include "game/BoardCell.h"

#include <algorithm>

void BloopGroup::add(BoardCell* cell) {
    // A group emptied later keeps its kind, so it still refuses cells of another.
    if (m_cells.empty() && m_kind == 0) {
        bloopRequire(cell->desc.kind < BloopDesc::kKindCount,
                     "group meets a piece kind of 13 or more");
        m_kind = cell->desc.kind;
    } else {
        bloopRequire(cell->desc.kind == m_kind, "adding a cell of another kind to a group");
    }
    m_cells.push_back(cell);
    cell->group = this;
}

void BloopGroup::remove(BoardCell* cell) {
    const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
    if (found != m_cells.end()) {
        m_cells.erase(found);
    }
    // Cleared even when the cell was not in the list.
    cell->group = nullptr;
}

// The other group must not be this one, since the loop walks its list while this list grows. It
// ends up empty but keeps its kind.
void BloopGroup::merge(BloopGroup* other) {
    bloopRequire(other->m_kind == m_kind, "merging groups of different kinds");
    for (BoardCell* cell : other->m_cells) {
        m_cells.push_back(cell);
        cell->group = this;
    }
    other->m_cells.clear();
}

void BloopGroup::clear() {
    m_cells.clear();
}
