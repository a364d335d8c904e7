/*
 * Recomputes from the cells what the board keeps on the side, and compares the two. A first scan
 * checks each cell against its group and tallies pieces, kinds and the lowest row. A flood from
 * each group's first cell then checks that the group is connected and complete, after which the
 * tallies are compared with the board's own figures. The optional last step floods from the
 * ceiling row and the spider cells to find pieces without support. The order matters, since later
 * steps rely on what earlier ones have already ruled out.
 */
#include "tests/support/BoardInvariants.h"

#include "game/Board.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace {

struct Checker {
    Board& board;

    // Collects the occupied neighbours of a cell for both floods. A null entry, where there is no
    // neighbour, is dropped together with the free cells.
    std::vector<CellCoord> around(const CellCoord& at) const {
        BoardCell* cells[6];
        board.neighbours(at.row, at.col, cells, 0);
        std::vector<CellCoord> result;
        for (BoardCell* cell : cells) {
            if (cell != nullptr && cell->isOccupied()) {
                result.push_back(CellCoord(cell->row, cell->col));
            }
        }
        return result;
    }
};

std::string where(int32_t row, int32_t col) {
    std::ostringstream out;
    out << "(" << row << ", " << col << ")";
    return out.str();
}

} // namespace

std::string checkBoardInvariants(const Board& constBoard, bool requireAnchored) {
    // The searches are not const, but nothing here changes the board.
    Board& board = const_cast<Board&>(constBoard);
    Checker checker{board};
    int32_t counts[BloopDesc::kKindCount] = {};
    int32_t pieces = 0;
    int32_t lowest = -1;
    // The set drops duplicates, so a smaller size than the list's means a repeated group. It also
    // serves below to look up whether a cell's group pointer is one the board lists, before that
    // pointer is followed.
    std::set<const BloopGroup*> groups(board.getGroups().begin(), board.getGroups().end());
    if (groups.size() != board.getGroups().size()) {
        return "a group is listed twice";
    }

    for (int32_t r = 0; r < board.getStoredRows(); ++r) {
        for (int32_t c = 0; c < board.getColumns(); ++c) {
            const BoardCell* cell = board.cellAt(r, c);
            if (!cell->isOccupied()) {
                if (cell->group != nullptr) {
                    return "free cell " + where(r, c) + " still points at a group";
                }
                continue;
            }
            if (cell->row != r || cell->col != c) {
                return "cell " + where(r, c) + " names itself " + where(cell->row, cell->col);
            }
            // Must come before the tally, because the kind indexes counts.
            if (cell->desc.kind >= BloopDesc::kKindCount) {
                return "cell " + where(r, c) + " holds an invalid kind";
            }
            ++pieces;
            ++counts[cell->desc.kind];
            // Rows are scanned in ascending order, so the last assignment leaves the greatest row
            // index that holds a piece.
            lowest = r;
            if (cell->group == nullptr || groups.count(cell->group) == 0) {
                return "occupied cell " + where(r, c) + " has no listed group";
            }
            const auto& members = cell->group->cells();
            // Zero means the group has forgotten the cell, two or more that it was added
            // repeatedly; both would upset the size comparisons below.
            if (std::count(members.begin(), members.end(), cell) != 1) {
                return "cell " + where(r, c) + " is not exactly once in its group";
            }
            if (cell->group->getKind() != cell->desc.kind) {
                return "cell " + where(r, c) + " sits in a group of another kind";
            }
        }
    }

    // Sum of the group sizes, compared with the scanned pieces afterwards: groups of 6 and 5 cells
    // on a board with 10 pieces give 11 and fail.
    size_t grouped = 0;
    for (const BloopGroup* group : board.getGroups()) {
        if (group->size() == 0) {
            return "an empty group is listed";
        }
        grouped += static_cast<size_t>(group->size());
        // Flood the group's kind from its first cell: it must reach exactly
        // the group's cells.
        std::set<const BoardCell*> reached;
        // Taking the first cell is valid because an empty group has already returned.
        std::vector<const BoardCell*> work{*group->begin()};
        reached.insert(work.front());
        while (!work.empty()) {
            const BoardCell* cell = work.back();
            work.pop_back();
            // The flood follows kind alone, not group membership, so meeting a cell of another
            // group proves that two touching cells of one kind were not merged.
            if (cell->group != group) {
                return "group of " + where(cell->row, cell->col) +
                       " misses a connected cell of its kind";
            }
            for (const CellCoord& next : checker.around(CellCoord(cell->row, cell->col))) {
                const BoardCell* other = board.cellAt(next.row, next.col);
                // The insert succeeds once per cell, which keeps a cell from being queued again
                // and lets the flood end.
                if (other->desc.kind == cell->desc.kind && reached.insert(other).second) {
                    work.push_back(other);
                }
            }
        }
        // Every cell reached belongs to this group and was found in its list by the scan, so a
        // mismatch means the flood reached too few: a group of 5 split into 3 and 2 reaches only 3
        // or 2.
        if (reached.size() != static_cast<size_t>(group->size())) {
            return "group of " + where((*group->begin())->row, (*group->begin())->col) +
                   " is not connected";
        }
    }
    if (grouped != static_cast<size_t>(pieces)) {
        return "groups hold a different number of cells than the board";
    }

    if (pieces != board.getPieceCount()) {
        return "piece count " + std::to_string(board.getPieceCount()) + ", board holds " +
               std::to_string(pieces);
    }
    for (uint8_t kind = 0; kind < BloopDesc::kKindCount; ++kind) {
        if (counts[kind] != board.countOfKind(kind)) {
            return "count of kind " + std::to_string(kind) + " is " +
                   std::to_string(board.countOfKind(kind)) + ", board holds " +
                   std::to_string(counts[kind]);
        }
    }
    // An empty board is exempt, as lowest is then still -1 and there is no piece to compare with.
    if (pieces > 0 && lowest != board.getLowestRow()) {
        return "lowestRow " + std::to_string(board.getLowestRow()) + ", lowest piece in row " +
               std::to_string(lowest);
    }

    if (requireAnchored && pieces > 0) {
        // The set needs an ordering for coordinates, so they are sorted by row and then by column;
        // two are the same entry only when both match.
        std::set<CellCoord, bool (*)(const CellCoord&, const CellCoord&)> anchored(
            [](const CellCoord& a, const CellCoord& b) {
                return a.row != b.row ? a.row < b.row : a.col < b.col;
            });
        std::vector<CellCoord> work;
        // Marks a cell as held and queues it for spreading, once only, so a spider in row 0 is not
        // queued twice.
        const auto anchor = [&](int32_t row, int32_t col) {
            if (anchored.insert(CellCoord(row, col)).second) {
                work.push_back(CellCoord(row, col));
            }
        };
        for (int32_t c = 0; c < board.getColumns(); ++c) {
            if (board.isOccupied(0, c)) {
                anchor(0, c);
            }
        }
        // The spider never falls: it holds up what touches it, wherever it
        // stands.
        for (int32_t r = 0; r < board.getStoredRows(); ++r) {
            for (int32_t c = 0; c < board.getColumns(); ++c) {
                if (board.cellAt(r, c)->desc.kind == BloopDesc::kSpider) {
                    anchor(r, c);
                }
            }
        }
        while (!work.empty()) {
            const CellCoord at = work.back();
            work.pop_back();
            for (const CellCoord& next : checker.around(at)) {
                if (anchored.insert(next).second) {
                    work.push_back(next);
                }
            }
        }
        // What was not reached has no chain of touching pieces to a support: 12 pieces with 9
        // anchored report 3 hanging.
        if (anchored.size() != static_cast<size_t>(pieces)) {
            return std::to_string(pieces - static_cast<int32_t>(anchored.size())) +
                   " pieces hang from nothing";
        }
    }
    return std::string();
}
