/*
 * Keeps cells, groups, counts and the lowest row in step as pieces come and go, and answers
 * questions of geometry and connection. A placement starts a group of one and merges it with
 * touching groups of its kind; a removal breaks its group up and places the remaining cells again.
 * Placements, removals and row insertions run inside a batch, so listeners hear of them once the
 * state is consistent. The searches from neighbour to neighbour share the groups' visited flags;
 * detachFloating clears them itself, the others leave that to the caller.
 */
#include "game/Board.h"

#include "core/Geometry.h"
#include "core/MersenneTwister.h"
#include "core/Precondition.h"
#include "game/GameClock.h"

#include <algorithm>
#include <cfloat>

namespace {

// Compared with <=, so one randomFill call redraws at most ten times, over all its skulls
// together.
constexpr int32_t kSkullRetryLimit = 9;

} // namespace

// Asking for 10 rows stores 12. Odd rows start out shifted; insertTopRow keeps the alternation
// going, so later a row's shift must be asked of the row, not worked out from its index.
Board::Board(GameClock* clock, int32_t rows, int32_t cols)
    : m_clock(clock), m_storedRows(rows + kHiddenRows), m_columns(cols) {
    m_rows.reserve(static_cast<size_t>(m_storedRows));
    for (int32_t i = 0; i < m_storedRows; ++i) {
        m_rows.push_back(new BoardRow(cols, (i % 2) == 1));
    }
}

Board::~Board() {
    // Groups point at cells that the rows own, so they go while those cells still exist.
    for (BloopGroup* group : m_groups) {
        delete group;
    }
    m_groups.clear();
    for (BoardRow* row : m_rows) {
        delete row;
    }
    m_rows.clear();
    m_listeners.clear();
}

int32_t Board::getPixelWidth() const {
    // The extra half cell makes room for the shifted rows: 8 columns give 8.5 x 64 = 544.
    return static_cast<int32_t>((static_cast<float>(m_columns) + 0.5f) * kCellSize);
}

int32_t Board::getPixelHeight() const {
    return getRows() * static_cast<int32_t>(kCellSize);
}

BoardCell* Board::cellAt(int32_t row, int32_t col) {
    if (row < 0 || row >= m_storedRows || col < 0 || col >= m_columns) {
        return nullptr;
    }
    return m_rows[static_cast<size_t>(row)]->cellAt(col);
}

const BoardCell* Board::cellAt(int32_t row, int32_t col) const {
    if (row < 0 || row >= m_storedRows || col < 0 || col >= m_columns) {
        return nullptr;
    }
    return m_rows[static_cast<size_t>(row)]->cellAt(col);
}

bool Board::isOccupied(int32_t row, int32_t col) const {
    const BoardCell* cell = cellAt(row, col);
    return cell != nullptr && cell->isOccupied();
}

Vector3 Board::cellCentre(int32_t row, int32_t col) const {
    // Column 2 of a shifted row 1 has its centre at x = 128 + 32 + 32 = 192, y = 96. The row must
    // be a stored one, because isRowShifted indexes without a check.
    float x = static_cast<float>(col) * kCellSize + 32.0f;
    if (isRowShifted(row)) {
        x += 32.0f;
    }
    return Vector3(x, static_cast<float>(row) * kCellSize + 32.0f, 0.0f);
}

void Board::cellRect(const CellCoord& coord, float rect[4]) const {
    // The ceiling press is not included. Column 2 of a shifted row 1 gives 160, 64, 224, 128.
    float left = static_cast<float>(coord.col) * kCellSize;
    if (isRowShifted(coord.row)) {
        left += 32.0f;
    }
    const float top = static_cast<float>(coord.row) * kCellSize;
    rect[0] = left;
    rect[1] = top;
    rect[2] = left + kCellSize;
    rect[3] = top + kCellSize;
}

namespace {

// Clamping before the conversion keeps huge, infinite or NaN coordinates
// from reaching an undefined float-to-int conversion.
int32_t clampedIndex(float value, int32_t last) {
    // Written as a negation so that NaN, which fails every comparison, also ends up at 0.
    if (!(value >= 0.0f)) {
        return 0;
    }
    if (value >= static_cast<float>(last)) {
        return last;
    }
    return static_cast<int32_t>(value);
}

} // namespace

CellCoord Board::cellAtPoint(const Vector3& point) const {
    // The row comes first because its shift decides the column. With no ceiling press, the point
    // (200, 100) gives fy = 1.56, so row 1; if that row is shifted, fx = 168 / 64 = 2.6 and the
    // column is 2, where an unshifted row would give 3.
    const float fy = (point.y - static_cast<float>(m_ceilingShift) * kCellSize) / kCellSize;
    const int32_t row = clampedIndex(fy, m_storedRows - 1);
    const float fx = isRowShifted(row) ? (point.x - 32.0f) / kCellSize : point.x / kCellSize;
    const int32_t col = clampedIndex(fx, m_columns - 1);
    return CellCoord(row, col);
}

uint32_t Board::ticks() const {
    return m_clock != nullptr ? m_clock->getTicks() : 0u;
}

void Board::addPiece(int32_t row, int32_t col, const BloopDesc& given) {
    // A copy: given may be the cell's own descriptor, which the removal
    // below clears.
    const BloopDesc desc = given;
    bloopRequire(desc.kind != BloopDesc::kEmpty, "placing a piece of kind 0");
    BoardCell* cell = cellAt(row, col);
    if (cell == nullptr) {
        return;
    }
    // The earlier state is remembered because batches do not nest: only the call that opened the
    // batch may close it, or an outer batch would notify too early.
    const bool wasBatch = m_batch;
    m_batch = true;
    // Going through removePiece keeps the counts right and takes the old piece out of its group
    // before the cell is overwritten.
    if (cell->isOccupied()) {
        removePiece(row, col);
    }
    cell->desc = desc;
    cell->row = row;
    cell->col = col;
    const Vector3 centre = cellCentre(row, col);
    cell->x = centre.x;
    cell->y = centre.y;
    cell->z = 0.0f;
    cell->time = ticks();
    cell->hidden = 0;

    // Even a lone piece has a group, so the searches below can work on groups alone.
    BloopGroup* own = new BloopGroup;
    m_groups.push_back(own);
    own->add(cell);

    m_lowestRow = std::max(m_lowestRow, row);
    ++m_pieceCount;
    ++m_kindCounts[desc.kind];

    BloopGroup* around[6];
    neighbourGroups(row, col, around, desc.kind);
    for (int slot = 0; slot < 6; ++slot) {
        BloopGroup* other = around[slot];
        if (other != nullptr && other != cell->group) {
            cell->group->merge(other);
            destroyGroup(other);
            // One group may touch the cell in several slots. After the merge the remaining slots
            // could still hold the destroyed group, so they are read again; they then show the
            // cell's own group, which the test above skips.
            neighbourGroups(row, col, around, desc.kind);
        }
    }

    if (!wasBatch) {
        endUpdate();
    }
}

void Board::destroyGroup(BloopGroup* group) {
    const auto found = std::find(m_groups.begin(), m_groups.end(), group);
    if (found != m_groups.end()) {
        m_groups.erase(found);
    }
    delete group;
}

bool Board::rowHasPiece(int32_t row) const {
    const BoardRow* boardRow = rowAt(row);
    for (int32_t c = 0; c < boardRow->size(); ++c) {
        if (boardRow->cellAt(c)->isOccupied()) {
            return true;
        }
    }
    return false;
}

// Taking out one piece may split its group, so the rest are placed again one by one and join up
// only where they still touch.
void Board::removePiece(int32_t row, int32_t col) {
    BoardCell* cell = cellAt(row, col);
    bloopRequire(cell != nullptr, "removing a piece from a cell outside the board");
    if (!cell->isOccupied()) {
        return;
    }
    // The re-placement below would otherwise notify once per re-placed cell,
    // while the removed cell still counts as occupied.
    const bool wasBatch = m_batch;
    m_batch = true;

    BloopGroup* group = cell->group;
    if (group != nullptr) {
        group->remove(cell);
        // A copy, because the group is emptied before the cells are placed again.
        const std::vector<BoardCell*> rest = group->cells();
        for (BoardCell* other : rest) {
            // With no group set, the removal nested in addPiece only empties the cell and does not
            // break up a group again. The removed cell has none either, so the re-placed pieces
            // cannot join through it.
            other->group = nullptr;
        }
        group->clear();
        for (BoardCell* other : rest) {
            addPiece(other->row, other->col, other->desc);
        }
        destroyGroup(group);
    }

    // The counts need the old kind, so they are lowered before the descriptor is reset. The
    // re-placed cells balance out: each was counted down and up again.
    --m_pieceCount;
    --m_kindCounts[cell->desc.kind];
    cell->desc = BloopDesc();
    cell->time = ticks();
    cell->hidden = 0;

    if (row == m_lowestRow) {
        int32_t r = row;
        // Only emptying the lowest row can move the mark. The search climbs to the next row with a
        // piece and stops at row 0 even if that is empty.
        while (!rowHasPiece(r) && r > 0) {
            r = r - 1;
            m_lowestRow = r;
        }
    }

    if (!wasBatch) {
        endUpdate();
    }
}

void Board::removeGroup(BloopGroup* group) {
    // Removing the cells one by one re-places the rest of the group after
    // each removal, which costs up to the cube of the group's size. No other
    // group can change when a whole maximal group leaves, so the cells are
    // freed in one pass with the same result: cells, counts, lowestRow and
    // the other groups in their order.
    const bool wasBatch = m_batch;
    m_batch = true;
    const uint32_t now = ticks();
    // The group must be one of this board's and must not be used after the call, which deletes it.
    for (BoardCell* cell : group->cells()) {
        --m_pieceCount;
        --m_kindCounts[cell->desc.kind];
        cell->desc = BloopDesc();
        cell->group = nullptr;
        cell->time = now;
        cell->hidden = 0;
    }
    group->clear();
    destroyGroup(group);
    m_lowestRow = -1;
    // The group may have spanned many rows, so the mark is found afresh from the bottom.
    for (int32_t r = m_storedRows - 1; r >= 0; --r) {
        if (rowHasPiece(r)) {
            m_lowestRow = r;
            break;
        }
    }
    if (!wasBatch) {
        endUpdate();
    }
}

void Board::endUpdate() {
    // The flag must be cleared first, as notifyListeners does nothing while a batch is open.
    m_batch = false;
    notifyListeners();
}

void Board::notifyListeners() {
    if (m_batch) {
        return;
    }
    // A listener may leave the list while it is told.
    const std::vector<RefPtr<BoardChangedHandler>> listeners = m_listeners;
    const float inserted = m_pendingInsertedRows;
    for (const RefPtr<BoardChangedHandler>& listener : listeners) {
        listener->boardChanged(this, inserted);
    }
    m_pendingInsertedRows = 0.0f;
}

void Board::dropCeiling() {
    // The cells keep their board units; the press is added only when converting to or from view
    // units. Inside a batch the notice waits for endUpdate.
    ++m_ceilingShift;
    notifyListeners();
}

void Board::insertTopRow() {
    const bool wasBatch = m_batch;
    m_batch = true;
    // The dropped row is normally empty; anything left there leaves through
    // the groups so that no group keeps a cell that is about to be freed.
    BoardRow* last = m_rows.back();
    // This must come before the rows move, while the index of the last row still matches its
    // cells. It also brings the lowest row above the one being dropped, so the increment below
    // stays within the grid.
    for (int32_t c = 0; c < last->size(); ++c) {
        if (last->cellAt(c)->isOccupied()) {
            removePiece(m_storedRows - 1, c);
        }
    }

    // The new row takes the opposite shift of the old top row. The existing rows keep theirs, so
    // the cells' x stays valid and only row and y move on.
    const bool shifted = !m_rows.front()->isShifted();
    m_rows.pop_back();
    delete last;
    m_rows.insert(m_rows.begin(), new BoardRow(m_columns, shifted));

    m_lowestRow += 1;
    // Insertions within one batch add up: two rows reach the listeners as a single call with 2.
    m_pendingInsertedRows += 1.0f;
    for (BoardRow* row : m_rows) {
        for (int32_t c = 0; c < row->size(); ++c) {
            BoardCell* cell = row->cellAt(c);
            // Placed cells must carry their new row, because regrouping and the neighbour searches
            // look them up by it. A piece in row 4 at y = 288 goes to row 5 at y = 352.
            cell->row += 1;
            cell->y += kCellSize;
        }
    }
    if (!wasBatch) {
        endUpdate();
    }
}

int32_t Board::countOfKind(uint8_t kind) const {
    // A kind outside the table counts as absent instead of reading past its end.
    if (kind >= BloopDesc::kKindCount) {
        return 0;
    }
    return m_kindCounts[kind];
}

int32_t Board::colourCount() const {
    // Counts colours, not pieces: three pieces of one colour and five of another give 2.
    int32_t n = 0;
    for (uint8_t kind = BloopDesc::kFirstColour; kind <= BloopDesc::kLastColour; ++kind) {
        if (m_kindCounts[kind] > 0) {
            ++n;
        }
    }
    return n;
}

void Board::randomFill(MersenneTwister* rng, int32_t filledRows, int32_t skulls) {
    for (int32_t r = 0; r < filledRows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            // The 1 skips kind 0, which addPiece refuses.
            const uint8_t kind = static_cast<uint8_t>(1 + rng->nextInt(BloopDesc::kColourCount));
            addPiece(r, c, BloopDesc(kind, 0));
        }
    }
    int32_t retries = 0;
    int32_t placed = 0;
    while (placed < skulls) {
        const int32_t r = rng->nextInt(static_cast<uint32_t>(filledRows - 1));
        const int32_t c = rng->nextInt(static_cast<uint32_t>(m_columns - 1));
        const BoardCell* cell = cellAt(r, c);
        // Drawing a cell that already holds a skull is retried until the shared limit is used up.
        // After that the skull replaces the one there and still counts as placed, so the loop ends
        // but the board may hold fewer skulls than asked for.
        if (cell != nullptr && cell->desc.kind == BloopDesc::kSkull &&
            retries <= kSkullRetryLimit) {
            ++retries;
            continue;
        }
        addPiece(r, c, BloopDesc(BloopDesc::kSkull, 0));
        ++placed;
    }
}

float Board::rayHitDistance(const Vector3& origin, const Vector3& direction) const {
    const float ox = origin.x;
    // Cells are stored in board units, so the origin is brought there: with a press of 2, a view y
    // of 700 becomes 572.
    const float oy = origin.y - static_cast<float>(m_ceilingShift) * kCellSize;
    float best = kNoHit;
    for (const BoardRow* row : m_rows) {
        for (int32_t c = 0; c < row->size(); ++c) {
            const BoardCell* cell = row->cellAt(c);
            if (!cell->isOccupied()) {
                continue;
            }
            const float d = intersectRayRect(ox, oy, direction.x, direction.y, cell->x - 32.0f,
                                             cell->y - 32.0f, cell->x + 32.0f, cell->y + 32.0f) -
                            1.0f;
            if (d < best) {
                best = d;
            }
        }
    }
    // The 1 above and the 16 here make up the gap: a square hit at 100 gives 83. The largest float
    // absorbs both subtractions in rounding, so a miss keeps its value.
    return best - 16.0f;
}

void Board::addListener(BoardChangedHandler* listener) {
    // Duplicates are not filtered: a listener added twice is told twice, and a single
    // removeListener takes out both entries.
    m_listeners.push_back(RefPtr<BoardChangedHandler>(listener));
}

void Board::removeListener(BoardChangedHandler* listener) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [listener](const RefPtr<BoardChangedHandler>& held) {
                                         return held.get() == listener;
                                     }),
                      m_listeners.end());
}

void Board::neighbours(int32_t row, int32_t col, BoardCell* out[6], uint8_t kind) {
    for (int slot = 0; slot < 6; ++slot) {
        out[slot] = nullptr;
    }
    // isRowShifted needs a stored row; columns outside the grid are left to cellAt, which yields
    // null for them.
    if (row < 0 || row >= m_storedRows) {
        return;
    }
    // The rows above and below are offset by half a cell, so a cell touches two columns in each:
    // its own and the one on this side. In an unshifted row, column 3 touches columns 2 and 3; in
    // a shifted row, 3 and 4.
    const int32_t side = isRowShifted(row) ? col + 1 : col - 1;
    const int32_t rows[6] = {row - 1, row - 1, row, row, row + 1, row + 1};
    const int32_t cols[6] = {side, col, col - 1, col + 1, side, col};
    for (int slot = 0; slot < 6; ++slot) {
        BoardCell* cell = cellAt(rows[slot], cols[slot]);
        // With kind 0 free cells come back as well; neighbourGroups filters them out.
        if (cell != nullptr && kind != 0 && cell->desc.kind != kind) {
            cell = nullptr;
        }
        out[slot] = cell;
    }
}

void Board::neighbourGroups(int32_t row, int32_t col, BloopGroup* out[6], uint8_t kind) {
    BoardCell* cells[6];
    neighbours(row, col, cells, kind);
    for (int slot = 0; slot < 6; ++slot) {
        BloopGroup* group = nullptr;
        if (cells[slot] != nullptr && cells[slot]->isOccupied()) {
            group = cells[slot]->group;
            // An occupied cell can be without a group while removePiece is placing the rest of a
            // group again, so null is let through.
            bloopRequire(group == nullptr || group->getKind() < BloopDesc::kKindCount,
                         "group meets a piece kind of 13 or more");
        }
        out[slot] = group;
    }
}

void Board::appendChecked(GroupList& list, BloopGroup* group) {
    bloopRequire(group->getKind() < BloopDesc::kKindCount,
                 "group list meets a piece kind of 13 or more");
    list.push_back(group);
}

void Board::clearVisited() {
    for (BloopGroup* group : m_groups) {
        group->setVisited(false);
    }
}

void Board::collectAdjacentGroups(GroupList& list, BloopGroup* group) {
    for (const BoardCell* cell : *group) {
        BloopGroup* around[6];
        neighbourGroups(cell->row, cell->col, around, 0);
        for (BloopGroup* other : around) {
            // Marking a group as it is appended keeps it from entering twice, though it may touch
            // many cells of this one.
            if (other != nullptr && other != group && !other->isVisited()) {
                other->setVisited(true);
                appendChecked(list, other);
            }
        }
    }
}

void Board::connectedGroups(GroupList& list, BloopGroup* group) {
    appendChecked(list, group);
    // The list doubles as the work queue: groups found for one entry are appended and visited
    // later in the same loop. An index is used because appending may move the storage.
    for (size_t i = 0; i < list.size(); ++i) {
        collectAdjacentGroups(list, list[i]);
    }
    // The starting group is never marked before the walk, so a neighbour may append it again; this
    // drops every copy.
    list.erase(std::remove(list.begin(), list.end(), group), list.end());
}

void Board::adjacentGroupsOfCell(GroupList& list, int32_t row, int32_t col) {
    BloopGroup* around[6];
    neighbourGroups(row, col, around, 0);
    // The cell itself may be free. Calls for several cells can share one list without duplicates
    // as long as the flags are not cleared between them.
    for (BloopGroup* other : around) {
        if (other != nullptr && !other->isVisited()) {
            other->setVisited(true);
            appendChecked(list, other);
        }
    }
}

// Visited flags are neither read nor set here, so this can run in the middle of a search.
void Board::groupsOfKind(GroupList& list, uint8_t kind) {
    for (BloopGroup* group : m_groups) {
        if (group->getKind() == kind) {
            appendChecked(list, group);
        }
    }
}

void Board::detachFloating(GroupList& list) {
    // The groups of the top row, each once: a wide group would otherwise be
    // walked again for every top cell it holds.
    clearVisited();
    GroupList anchored;
    const BoardRow* top = rowAt(0);
    for (int32_t c = 0; c < top->size(); ++c) {
        BloopGroup* group = top->cellAt(c)->group;
        if (top->cellAt(c)->isOccupied() && group != nullptr && !group->isVisited()) {
            group->setVisited(true);
            appendChecked(anchored, group);
        }
    }
    // Spreads from the top row through touching pieces of any kind, as the pieces hang on each
    // other whatever their colour.
    for (size_t i = 0; i < anchored.size(); ++i) {
        collectAdjacentGroups(anchored, anchored[i]);
    }
    // Exactly the groups reached from the top row are marked now.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const BloopGroup* group) { return group->isVisited(); }),
               list.end());
}
