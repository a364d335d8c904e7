#pragma once
// The hexagonal playfield: R visible rows plus two hidden overflow rows below
// them, C cells each, with the groups of connected pieces of one kind, the
// count of pieces per kind, the lowest occupied row, the ceiling press and
// the listeners told of each change.
//
// Board units: one cell is 64 x 64, x to the right, y down, row 0 hangs from
// the ceiling, a shifted row sits 32 units to the right. View units add the
// ceiling press (ceilingShift x 64) to y. The board owns its rows, cells and
// groups, and holds a reference to each listener. The clock (not owned)
// stamps each placement and removal; without one (a bare board in a tool or
// a test) time stamps read 0.

#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "game/BloopDesc.h"
#include "game/BloopGroup.h"
#include "game/BoardCell.h"
#include "game/BoardChangedHandler.h"
#include "game/BoardRow.h"
#include "game/CellCoord.h"

#include <cstdint>
#include <vector>

class GameClock;
class MersenneTwister;

class Board {
public:
    using GroupList = std::vector<BloopGroup*>;

    static constexpr float kCellSize = 64.0f;
    static constexpr int32_t kHiddenRows = 2;
    // The smallest group that a landing carries away.
    static constexpr int32_t kMinGroupSize = 3;

    Board(GameClock* clock, int32_t rows, int32_t cols);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    int32_t getRows() const { return m_storedRows - kHiddenRows; }
    int32_t getStoredRows() const { return m_storedRows; }
    int32_t getColumns() const { return m_columns; }
    BoardRow* rowAt(int32_t index) { return m_rows[static_cast<size_t>(index)]; }
    const BoardRow* rowAt(int32_t index) const { return m_rows[static_cast<size_t>(index)]; }
    bool isRowShifted(int32_t row) const { return rowAt(row)->isShifted(); }
    // trunc((C + 0.5) x 64) and R x 64.
    int32_t getPixelWidth() const;
    int32_t getPixelHeight() const;

    // Null outside rows 0..R+1 and columns 0..C-1.
    BoardCell* cellAt(int32_t row, int32_t col);
    const BoardCell* cellAt(int32_t row, int32_t col) const;
    // False outside the grid.
    bool isOccupied(int32_t row, int32_t col) const;
    bool isOccupied(const CellCoord& coord) const { return isOccupied(coord.row, coord.col); }
    // Board units, z 0.
    Vector3 cellCentre(int32_t row, int32_t col) const;
    // left, top, right, bottom in board units.
    void cellRect(const CellCoord& coord, float rect[4]) const;
    // The cell under a point in view units, clamped into the grid.
    CellCoord cellAtPoint(const Vector3& point) const;

    // Kind 0 is fatal; a cell outside the grid is ignored. An occupied cell
    // is emptied first.
    void addPiece(int32_t row, int32_t col, const BloopDesc& desc);
    void addPiece(const CellCoord& coord, const BloopDesc& desc) {
        addPiece(coord.row, coord.col, desc);
    }
    // A free cell is left alone; the cell must exist.
    void removePiece(int32_t row, int32_t col);
    void removePiece(const CellCoord& coord) { removePiece(coord.row, coord.col); }
    // Destroys the group. Afterwards lowestRow is -1 when the board is empty.
    void removeGroup(BloopGroup* group);

    // While a batch is open changes notify nobody; endUpdate always notifies.
    void beginUpdate() { m_batch = true; }
    void endUpdate();

    void dropCeiling();
    void insertTopRow();
    int32_t getCeilingShift() const { return m_ceilingShift; }
    void setCeilingShift(int32_t shift) { m_ceilingShift = shift; }
    // The pieces reach below the visible rows.
    bool overflow() const { return m_lowestRow + m_ceilingShift >= getRows(); }

    int32_t getLowestRow() const { return m_lowestRow; }
    int32_t getPieceCount() const { return m_pieceCount; }
    int32_t countOfKind(uint8_t kind) const;
    // How many of the colours 1..7 have at least one piece.
    int32_t colourCount() const;
    const GroupList& getGroups() const { return m_groups; }

    // Rows 0..filledRows-1 get random colours, then up to skulls skulls
    // land anywhere but the last filled row and the last column.
    void randomFill(MersenneTwister* rng, int32_t filledRows, int32_t skulls);

    // Distance along the ray (origin in view units) to 17 units short of the
    // nearest occupied cell's square; the largest float when none is hit.
    float rayHitDistance(const Vector3& origin, const Vector3& direction) const;

    void addListener(BoardChangedHandler* listener);
    void removeListener(BoardChangedHandler* listener);
    int32_t getListenerCount() const { return static_cast<int32_t>(m_listeners.size()); }

    // The six neighbour slots: 0 up-side, 1 up, 2 left, 3 right, 4 down-side,
    // 5 down. A kind other than 0 keeps only neighbours of that kind.
    void neighbours(int32_t row, int32_t col, BoardCell* out[6], uint8_t kind);
    // The groups of the occupied neighbours, in the same slots.
    void neighbourGroups(int32_t row, int32_t col, BloopGroup* out[6], uint8_t kind);

    void clearVisited();
    // Appends the unvisited groups touching group, marking them visited.
    void collectAdjacentGroups(GroupList& list, BloopGroup* group);
    // Appends every group connected to group through pieces of any kind,
    // group itself excluded. Clear the visited flags first.
    void connectedGroups(GroupList& list, BloopGroup* group);
    void adjacentGroupsOfCell(GroupList& list, int32_t row, int32_t col);
    void groupsOfKind(GroupList& list, uint8_t kind);
    // Keeps in list only the groups that no longer hang from row 0.
    void detachFloating(GroupList& list);

private:
    void notifyListeners();
    uint32_t ticks() const;
    void appendChecked(GroupList& list, BloopGroup* group);
    void destroyGroup(BloopGroup* group);
    bool rowHasPiece(int32_t row) const;

    GameClock* m_clock;
    std::vector<BoardRow*> m_rows;
    int32_t m_storedRows;
    int32_t m_columns;
    int32_t m_lowestRow = 0;
    int32_t m_ceilingShift = 0;
    int32_t m_pieceCount = 0;
    int32_t m_kindCounts[BloopDesc::kKindCount] = {};
    GroupList m_groups;
    bool m_batch = false;
    float m_pendingInsertedRows = 0.0f;
    std::vector<RefPtr<BoardChangedHandler>> m_listeners;
};
