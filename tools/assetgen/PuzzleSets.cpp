/*
 * Makes, reads, checks and writes puzzle boards on a hex grid whose odd rows sit half a cell to
 * the right. buildPuzzleSet prefers a set's own text file, which goes through parsePuzzleText and
 * checkPuzzle; without one it reads a recipe and calls suggestPuzzle with random sizes until
 * enough distinct boards pass the same check. suggestPuzzle first works on a mask of filled cells,
 * makes it hang from row 0, and only then gives the cells colours and skulls. Cells are stored row
 * by row, 0 meaning empty, and the mirror and neighbour helpers are shared by generator and
 * checker so both agree on the grid. encodePuzzleSet turns finished boards into the bytes of a
 * set.
 */
#include "tools/assetgen/PuzzleSets.h"

#include "game/Puzzle.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"
#include "tools/assetgen/NameRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace {

// The index is the kind number: '.' is an empty cell, R to P are kinds 1 to 7 and X is the skull,
// 8. Parser and writer both use this order, so changing it changes the meaning of existing text
// files.
const char kKindLetters[] = ".ROYGCBPX";
// inShape and colourFor compare against these same spellings. They must start with a lower-case
// ASCII letter, because suggestPuzzle capitalises the first one by arithmetic.
const char* const kFamilies[] = {"diamond", "chevron", "ring",  "heart",
                                 "stripes", "pyramid", "chain", "islands"};
// suggestPuzzle keeps its shapes above these rows and checkPuzzle refuses pieces in them; with 10
// rows, pieces may use rows 0 to 5.
constexpr int kEmptyRowsBelow = 4;

// Case matters, and any letter outside the table gives -1.
int kindOfLetter(char c) {
    for (int k = 0; k <= 8; ++k) {
        if (kKindLetters[k] == c) {
            return k;
        }
    }
    return -1;
}

// Such a row has one usable cell fewer, as its last cell would stick out by half a cell.
bool shifted(int row) {
    return row % 2 == 1;
}

// Column of the mirror cell, so mirrored boards stay mirrored on the hex grid.
int mirrorColumn(int row, int col, int columns) {
    // With 8 columns, column 0 pairs with 7 in an even row but with 6 in a shifted one. The unused
    // last cell of a shifted row gives -1, so callers must test the result before indexing.
    return shifted(row) ? columns - 2 - col : columns - 1 - col;
}

// The two cells above and the two below are col and c2, where c2 lies on the side the row leans
// to: (1, 3) touches columns 3 and 4 of rows 0 and 2. Results may lie off the board, and callers
// must check them.
void neighbours(int row, int col, int out[6][2]) {
    const int c2 = shifted(row) ? col + 1 : col - 1;
    const int n[6][2] = {{row - 1, c2},  {row - 1, col}, {row, col - 1},
                         {row, col + 1}, {row + 1, c2},  {row + 1, col}};
    for (int i = 0; i < 6; ++i) {
        out[i][0] = n[i][0];
        out[i][1] = n[i][1];
    }
}

// Cells reachable from the pieces of row 0.
std::vector<bool> hanging(const std::vector<uint8_t>& cells, int rows, int columns) {
    // A breadth-first walk that starts from every filled cell of the ceiling row. Cells are marked
    // when queued, so each enters the queue at most once. cells must hold rows * columns entries.
    std::vector<bool> seen(cells.size(), false);
    std::deque<int> queue;
    for (int c = 0; c < columns; ++c) {
        if (cells[static_cast<size_t>(c)] != 0) {
            seen[static_cast<size_t>(c)] = true;
            queue.push_back(c);
        }
    }
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        int n[6][2];
        neighbours(i / columns, i % columns, n);
        for (const auto& p : n) {
            if (p[0] < 0 || p[0] >= rows || p[1] < 0 || p[1] >= columns) {
                continue;
            }
            const int j = p[0] * columns + p[1];
            if (cells[static_cast<size_t>(j)] != 0 && !seen[static_cast<size_t>(j)]) {
                seen[static_cast<size_t>(j)] = true;
                queue.push_back(j);
            }
        }
    }
    return seen;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return std::string();
    }
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Reads "12" as 12 to 12 and "10-14" as 10 to 14. Trailing text or a high end below the low one
// gives false, and low has been overwritten by then.
bool parseRange(const std::string& text, int& low, int& high) {
    char* end = nullptr;
    low = static_cast<int>(std::strtol(text.c_str(), &end, 10));
    if (*end == '\0') {
        high = low;
        return true;
    }
    if (*end != '-') {
        return false;
    }
    high = static_cast<int>(std::strtol(end + 1, &end, 10));
    return *end == '\0' && high >= low;
}

// Shape masks in continuous board space: x is the cell centre in cells,
// y is the row in cell heights; the shape is centred on the board width.
struct ShapeContext {
    int m_rows; // rows available for pieces
    int m_columns;
    NameRandom* m_random;
    // Random numbers that vary a shape, scaled by suggestPuzzle before inShape reads them.
    double m_param[4];
};

// With 8 columns the centre is at 4: column 0 of row 1 lies at 1 and its mirror, column 6, at 7,
// so both are equally far from it.
double cellX(int row, int col) {
    return col + 0.5 + (shifted(row) ? 0.5 : 0.0);
}

bool inShape(const std::string& family, const ShapeContext& s, int row, int col) {
    const double x = cellX(row, col);
    const double cx = s.m_columns / 2.0;
    const double y = row + 0.5;
    const double h = s.m_rows;
    const double dx = x - cx;
    if (family == "diamond") {
        // With 8 columns, 6 rows and no extra from m_param[0], row 0 scores 0.83 for its height
        // alone, which leaves room just for columns 3 and 4.
        const double cy = h / 2;
        return std::fabs(dx) / (s.m_columns * 0.5) + std::fabs(y - cy) / (h / 2) <=
               1.0 + s.m_param[0];
    }
    if (family == "chevron") {
        // The band starts lower the further a cell is from the centre, so the tip touches the
        // ceiling and the arms slope down to both sides.
        const double arm = std::fabs(dx) * s.m_param[1];
        return y - arm >= 0 && y - arm <= 2.2 + s.m_param[0] * 4;
    }
    if (family == "ring") {
        const double cy = h / 2;
        const double rx = s.m_columns * 0.5, ry = h / 2;
        // Distance from the centre scaled so that 1 is the ellipse touching the board's edges; the
        // lower limit below cuts out the hole.
        const double d = std::sqrt((dx / rx) * (dx / rx) + ((y - cy) / ry) * ((y - cy) / ry));
        return d <= 1.02 && d >= 0.45 + s.m_param[0] * 0.5;
    }
    if (family == "heart") {
        const double u = dx / (s.m_columns * 0.5) * 1.25;
        // v runs from 1.2 at the ceiling down to -1.2, which puts the two lobes at the top and the
        // point at the bottom.
        const double v = 1.2 - (y / h) * 2.4;
        const double a = u * u + v * v - 1;
        return a * a * a - u * u * v * v * v <= 0.0;
    }
    if (family == "stripes") {
        // The mask is a plain block of the upper rows; the stripes themselves come from colourFor.
        return y <= h * (0.55 + s.m_param[0]);
    }
    if (family == "pyramid") {
        // The wide side is at the ceiling. With 8 columns and 6 rows, row 0 is full and row 5
        // keeps only column 3.
        return std::fabs(dx) <= (s.m_columns * 0.5) * (1 - y / (h + 0.5)) + 0.3;
    }
    if (family == "chain") {
        // The parameter picks two strands below 0.5 and three from there up to 1.
        const int links = 2 + static_cast<int>(s.m_param[2] * 2);
        for (int k = 0; k < links; ++k) {
            const double lx = s.m_columns * (k + 0.5) / links - cx;
            // Each strand swings up to 0.9 cells to either side on its way down, and k shifts the
            // phase so the strands do not swing in step.
            const double wave = std::sin(y * 0.9 + k) * 0.9;
            if (std::fabs(dx - lx - wave) <= 0.75) {
                return true;
            }
        }
        // The ceiling row is filled right across, which ties the strands together at the top.
        return row == 0;
    }
    if (family == "islands") {
        // two or three blobs, each tied to the next by a single piece
        const int n = 2 + static_cast<int>(s.m_param[2] * 2);
        for (int k = 0; k < n; ++k) {
            const double ix = s.m_columns * (k + 0.5) / n - cx;
            const double iy = h * (0.4 + 0.1 * s.m_param[1]);
            // Taking 0.7 off half of an island's share of the width leaves a gap to the next one;
            // bridgeIslands closes it later by a thread. The height limit takes over on wide
            // boards: 16 columns, two islands and 6 rows give 2.3, not 3.3.
            const double r = std::min(s.m_columns / (n * 2.0) - 0.7, h / 2.6);
            if ((dx - ix) * (dx - ix) + (y - iy) * (y - iy) * 1.2 <= r * r) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// Returns a number from 1 to colours, which is not yet a piece kind; suggestPuzzle looks the kind
// up in its shuffled list. offset rotates the bands, so band 5 with offset 1 and 4 colours gives
// 3.
int colourFor(const std::string& family, const ShapeContext& s, int row, int col, int colours,
              int offset) {
    const double x = cellX(row, col);
    const double cx = s.m_columns / 2.0;
    const double dx = std::fabs(x - cx);
    int band = 0;
    if (family == "diamond") {
        band = static_cast<int>(dx * 0.9 + std::fabs(row - s.m_rows / 2.0) * 0.9);
    } else if (family == "chevron" || family == "pyramid") {
        band = row / 2;
    } else if (family == "ring") {
        // The second argument is never negative, so the angle stays within a quarter turn either
        // way. Adding 1.6, just over that, keeps the band at 0 or more, as the remainder at the
        // end needs.
        const double a = std::atan2(row - s.m_rows / 2.0, std::fabs(x - cx));
        band = static_cast<int>((a + 1.6) * 1.3);
    } else if (family == "heart") {
        band = row / 3 + (dx < 1.2 ? 1 : 0);
    } else if (family == "stripes") {
        band = static_cast<int>(dx / 1.5);
    } else if (family == "chain") {
        band = static_cast<int>(x / (s.m_columns / 3.0));
    } else {
        // Three vertical zones, stepped on by one every four rows so that tall shapes do not end
        // up in plain columns.
        band = static_cast<int>(x / (s.m_columns / 3.0)) + row / 4;
    }
    return 1 + (band + offset) % colours;
}

// Joins neighbouring islands, left to right, with the shortest run of
// pieces along one row, so each island holds the next by a thread.
void bridgeIslands(std::vector<uint8_t>& mask, int rows, int columns, bool symmetric) {
    auto idx = [&](int r, int c) { return static_cast<size_t>(r * columns + c); };
    // Each pass adds one bridge and then labels afresh, because a bridge, or its mirror image, may
    // have merged several islands.
    for (int pass = 0; pass < 4; ++pass) {
        // label the islands, ignoring the ceiling
        std::vector<int> label(mask.size(), -1);
        // Indexed by island label, so its size is also the number of islands. Entries start at
        // columns, which is above any real column.
        std::vector<int> leftmost;
        for (size_t start = 0; start < mask.size(); ++start) {
            if (!mask[start] || label[start] >= 0) {
                continue;
            }
            const int id = static_cast<int>(leftmost.size());
            leftmost.push_back(columns);
            std::deque<size_t> queue{start};
            label[start] = id;
            while (!queue.empty()) {
                const size_t i = queue.front();
                queue.pop_front();
                const int r = static_cast<int>(i) / columns, c = static_cast<int>(i) % columns;
                leftmost[static_cast<size_t>(id)] = std::min(leftmost[static_cast<size_t>(id)], c);
                int n[6][2];
                neighbours(r, c, n);
                for (const auto& q : n) {
                    if (q[0] < 0 || q[0] >= rows || q[1] < 0 || q[1] >= columns) {
                        continue;
                    }
                    const size_t j = idx(q[0], q[1]);
                    if (mask[j] && label[j] < 0) {
                        label[j] = id;
                        queue.push_back(j);
                    }
                }
            }
        }
        // With one island or none there is nothing left to join.
        if (leftmost.size() < 2) {
            return;
        }
        // the island furthest left and its nearest partner on some row
        const int a =
            static_cast<int>(std::min_element(leftmost.begin(), leftmost.end()) - leftmost.begin());
        int bestRow = -1, bestFrom = 0, bestTo = 0;
        for (int r = 0; r < rows; ++r) {
            // The last cell of the chosen island before the first foreign cell in this row; the
            // cells between the two are the gap to fill.
            int lastA = -1;
            for (int c = 0; c < columns; ++c) {
                const int l = label[idx(r, c)];
                if (l == a) {
                    lastA = c;
                } else if (l >= 0 && lastA >= 0) {
                    // The strict comparison keeps the highest row among equal gaps. If the island
                    // ends at column 3 and the next begins at 6, columns 4 and 5 are filled.
                    if (bestRow < 0 || c - lastA < bestTo - bestFrom) {
                        bestRow = r;
                        bestFrom = lastA;
                        bestTo = c;
                    }
                    break;
                }
            }
        }
        // No row has this island to the left of another, so the rest is left to the stems in
        // suggestPuzzle.
        if (bestRow < 0) {
            return;
        }
        for (int c = bestFrom + 1; c < bestTo; ++c) {
            mask[idx(bestRow, c)] = 1;
            if (symmetric) {
                const int m = mirrorColumn(bestRow, c, columns);
                if (m >= 0 && m < columns) {
                    mask[idx(bestRow, m)] = 1;
                }
            }
        }
    }
}

} // namespace

// The match is exact, including case.
bool isPuzzleFamily(const std::string& family) {
    for (const char* f : kFamilies) {
        if (family == f) {
            return true;
        }
    }
    return false;
}

// Returns false for an unknown family or a size or colour count out of range, and out is untouched
// then. Draws from random happen in a fixed order, so adding, removing or moving one changes the
// boards that a given seed produces.
bool suggestPuzzle(const std::string& family, int rows, int columns, int colours, int skulls,
                   uint64_t seed, bool symmetric, PuzzleBoard& out) {
    if (!isPuzzleFamily(family) || rows < 10 || rows > 14 || columns < 8 || columns > 17 ||
        colours < 2 || colours > 7) {
        return false;
    }
    // Mixing in the family name gives two families different draws for the same seed.
    NameRandom random(seed * 0x9E3779B97F4A7C15ull + textCrc32(family));
    ShapeContext s{rows - kEmptyRowsBelow, columns, &random, {0, 0, 0, 0}};
    for (double& p : s.m_param) {
        p = random.uniform();
    }
    // A draw of 0.5 becomes 0.125 here and 1.2 below; the third parameter stays as drawn.
    s.m_param[0] *= 0.25;
    s.m_param[1] = 0.6 + s.m_param[1] * 1.2;
    // May drop the lowest row. inShape still measures against m_rows, so the shape is cut off and
    // not squeezed.
    const int usable = s.m_rows - random.below(2);
    std::vector<uint8_t> mask(static_cast<size_t>(rows * columns), 0);
    auto idx = [&](int r, int c) { return static_cast<size_t>(r * columns + c); };
    for (int r = 0; r < usable; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (shifted(r) && c == columns - 1) {
                continue;
            }
            mask[idx(r, c)] = inShape(family, s, r, c) ? 1 : 0;
        }
    }
    // Joins the shape with its mirror image: a cell is filled if either side had it.
    if (symmetric) {
        for (int r = 0; r < usable; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int m = mirrorColumn(r, c, columns);
                if (m >= 0 && m < columns && mask[idx(r, c)]) {
                    mask[idx(r, m)] = 1;
                }
            }
        }
    }
    // Bridges come before the stems, so that one stem can hold a whole string of islands.
    if (family == "islands") {
        bridgeIslands(mask, usable, columns, symmetric);
    }
    // Anything that does not hang from the ceiling gets a stem straight up
    // from its highest piece (the cell above is always a neighbour).
    for (int pass = 0; pass < rows; ++pass) {
        const std::vector<bool> held = hanging(mask, rows, columns);
        int best = -1;
        // Scanning in row order finds a topmost loose piece. Whatever its stem meets on the way up
        // is therefore already held, and so is everything attached to the piece; the next pass
        // works out afresh what still hangs loose.
        for (size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] && !held[i]) {
                best = static_cast<int>(i);
                break;
            }
        }
        if (best < 0) {
            break;
        }
        const int col = best % columns;
        for (int r = best / columns - 1; r >= 0; --r) {
            if (mask[idx(r, col)]) {
                break;
            }
            mask[idx(r, col)] = 1;
            if (symmetric) {
                const int m = mirrorColumn(r, col, columns);
                if (m >= 0 && m < columns) {
                    mask[idx(r, m)] = 1;
                }
            }
        }
    }
    // A stem rising in the last column also fills cells of shifted rows that must stay empty.
    for (int r = 0; r < rows; ++r) {
        if (shifted(r)) {
            mask[idx(r, columns - 1)] = 0;
        }
    }
    out = PuzzleBoard();
    out.m_rows = rows;
    out.m_columns = columns;
    out.m_symmetric = symmetric;
    out.m_cells.assign(mask.size(), 0);
    const int offset = random.below(colours);
    // colours are a random pick of `colours` of the seven kinds
    int kinds[7] = {1, 2, 3, 4, 5, 6, 7};
    // All seven kinds are shuffled, but only the first `colours` entries are used below.
    for (int i = 6; i > 0; --i) {
        std::swap(kinds[i], kinds[random.below(i + 1)]);
    }
    int pieces = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!mask[idx(r, c)]) {
                continue;
            }
            int colour = colourFor(family, s, r, c, colours, offset);
            // About one cell in eight ignores its band, which roughens the pattern.
            if (random.uniform() < 0.12) {
                colour = 1 + random.below(colours);
            }
            out.m_cells[idx(r, c)] = static_cast<uint8_t>(kinds[colour - 1]);
            ++pieces;
        }
    }
    for (int k = 0; k < skulls && pieces > 8; ++k) {
        for (int tries = 0; tries < 50; ++tries) {
            // Starting at row 1 keeps this step from putting skulls in the ceiling row.
            const int r = 1 + random.below(std::max(1, usable - 1));
            const int c = random.below(columns);
            const uint8_t here = out.m_cells[idx(r, c)];
            // At least four pieces of the kind must be there, so three remain after the swap. When
            // 50 tries find no such cell, the board gets fewer skulls.
            if (here != 0 && here != 8 &&
                std::count(out.m_cells.begin(), out.m_cells.end(), here) >= 4) {
                out.m_cells[idx(r, c)] = 8;
                break;
            }
        }
    }
    if (symmetric) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int m = mirrorColumn(r, c, columns);
                // The left half is copied over the right, skulls included, so the final number of
                // skulls can differ from the one asked for. A centre cell is its own mirror and
                // stays, and the -1 of an unused cell fails this test.
                if (m > c && m < columns) {
                    out.m_cells[idx(r, m)] = out.m_cells[idx(r, c)];
                }
            }
        }
    }
    // Bands can miss a colour on a small shape; give each missing colour a
    // few cells of the left half so a mirrored board keeps it too.
    for (int colour = 1; colour <= colours; ++colour) {
        const uint8_t kind = static_cast<uint8_t>(kinds[colour - 1]);
        if (std::find(out.m_cells.begin(), out.m_cells.end(), kind) != out.m_cells.end()) {
            continue;
        }
        for (int placed = 0, tries = 0; placed < 3 && tries < 200; ++tries) {
            const int r = random.below(usable), c = random.below(columns);
            const int m = mirrorColumn(r, c, columns);
            const uint8_t here = out.m_cells[idx(r, c)];
            // Skips empty cells, skulls and, on mirrored boards, the right half. A kind with fewer
            // than four pieces is left alone, so that filling in one colour does not wipe out
            // another.
            if (here == 0 || here == 8 || (symmetric && m < c) ||
                std::count(out.m_cells.begin(), out.m_cells.end(), here) < 4) {
                continue;
            }
            out.m_cells[idx(r, c)] = kind;
            if (symmetric && m >= 0 && m < columns) {
                out.m_cells[idx(r, m)] = kind;
            }
            ++placed;
        }
    }
    pieces = 0;
    for (const uint8_t k : out.m_cells) {
        pieces += k != 0;
    }
    // Half the pieces plus 25: 60 pieces give 55 shots, while 20 give 35, which is raised to 40.
    // Skulls count as pieces here.
    out.m_shots = std::clamp(pieces / 2 + 25, 40, 300);
    // More colours or skulls lower the value: 4 colours and 1 skull give 11. The limits are those
    // checkPuzzle accepts.
    out.m_danger = std::clamp(16 - colours - skulls, 6, 16);
    out.m_name = family;
    out.m_name[0] = static_cast<char>(out.m_name[0] - 'a' + 'A');
    return true;
}

// Returns the first rule broken, or an empty string when the board passes. The size and cell count
// tests must stay ahead of the loops, which index the cells by row and column.
std::string checkPuzzle(const PuzzleBoard& b, int minColours) {
    // The longest family names have seven letters, so "Pyramid 20" just fits; parseRecipes stops
    // the count at 20.
    if (b.m_name.empty() || b.m_name.size() > 10) {
        return "name must have 1 to 10 characters";
    }
    for (const char c : b.m_name) {
        // Bytes above 127 fail either way, as negative numbers where char is signed and as large
        // ones where it is not.
        if (c < 32 || c > 126) {
            return "name must be printable ASCII";
        }
    }
    if (b.m_columns < 8 || b.m_columns > 17 || b.m_rows < 10 || b.m_rows > 14) {
        return "size must be 10-14 rows by 8-17 columns";
    }
    if (b.m_danger < 6 || b.m_danger > 16) {
        return "danger must be 6-16";
    }
    if (b.m_shots < 40 || b.m_shots > 300) {
        return "shots must be 40-300";
    }
    if (b.m_cells.size() != static_cast<size_t>(b.m_rows * b.m_columns)) {
        return "cell count does not match the size";
    }
    std::set<int> colours;
    int lowest = -1;
    for (int r = 0; r < b.m_rows; ++r) {
        for (int c = 0; c < b.m_columns; ++c) {
            const int k = b.at(r, c);
            if (k > 8) {
                return "kind above 8";
            }
            if (k == 0) {
                continue;
            }
            // Rows are visited downwards, so this ends as the last row with a piece, or stays -1
            // on an empty board.
            lowest = r;
            // Skulls do not count towards the colours.
            if (k <= 7) {
                colours.insert(k);
            }
            if (shifted(r) && c == b.m_columns - 1) {
                return "the last cell of a shifted row must stay empty";
            }
        }
    }
    if (static_cast<int>(colours.size()) < minColours) {
        return "too few colours";
    }
    // With 12 rows the lowest piece may be in row 7.
    if (lowest > b.m_rows - 1 - kEmptyRowsBelow) {
        return "fewer than 4 empty rows below the lowest piece";
    }
    const std::vector<bool> held = hanging(b.m_cells, b.m_rows, b.m_columns);
    for (size_t i = 0; i < b.m_cells.size(); ++i) {
        if (b.m_cells[i] != 0 && !held[i]) {
            return "a piece does not hang from the ceiling";
        }
    }
    if (b.m_symmetric) {
        for (int r = 0; r < b.m_rows; ++r) {
            for (int c = 0; c < b.m_columns; ++c) {
                const int m = mirrorColumn(r, c, b.m_columns);
                if (m >= 0 && m < b.m_columns && b.at(r, c) != b.at(r, m)) {
                    return "marked sym but not mirrored";
                }
            }
        }
    }
    return std::string();
}

bool parsePuzzleText(const std::string& text, const std::string& where,
                     std::vector<PuzzleBoard>& out, std::string& error) {
    // Reads line by line in two states: while the current board lacks rows, a line is a board row;
    // otherwise it is a header, a comment or blank. Boards are appended to out, and those read
    // before an error stay there.
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Points into out, whose storage may move when a board is added, so it is set again straight
    // after each emplace_back.
    PuzzleBoard* current = nullptr;
    int rowsRead = 0;
    auto fail = [&](const std::string& why) {
        error = where + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string t = trim(line);
        // Blank lines and comments are not skipped inside a board; either one is an error here.
        if (current != nullptr && rowsRead < current->m_rows) {
            std::istringstream cells(t);
            std::string cell;
            int col = 0;
            // Reading by words ignores the indent that drawPuzzle puts before shifted rows.
            while (cells >> cell) {
                const int k = cell.size() == 1 ? kindOfLetter(cell[0]) : -1;
                if (k < 0) {
                    return fail("unknown cell '" + cell + "'");
                }
                if (col >= current->m_columns) {
                    return fail("too many cells in the row");
                }
                current->m_cells[static_cast<size_t>(rowsRead * current->m_columns + col)] =
                    static_cast<uint8_t>(k);
                ++col;
            }
            if (col != current->m_columns) {
                return fail("expected " + std::to_string(current->m_columns) + " cells");
            }
            ++rowsRead;
            continue;
        }
        if (t.empty() || t[0] == '#') {
            continue;
        }
        if (t.compare(0, 7, "puzzle ") != 0) {
            return fail("expected a puzzle header");
        }
        // The name runs to the next quote, with no escapes, so it may contain spaces but no quote.
        const size_t q0 = t.find('"');
        const size_t q1 = q0 == std::string::npos ? q0 : t.find('"', q0 + 1);
        if (q1 == std::string::npos) {
            return fail("the name must be in double quotes");
        }
        out.emplace_back();
        current = &out.back();
        current->m_name = t.substr(q0 + 1, q1 - q0 - 1);
        std::istringstream rest(t.substr(q1 + 1));
        std::string word;
        while (rest >> word) {
            const size_t eq = word.find('=');
            const std::string key = word.substr(0, eq);
            // A word without '=' or with a value that is no number counts as 0, so "rows=x" is
            // refused by the range test below.
            const int value = eq == std::string::npos ? 0 : std::atoi(word.c_str() + eq + 1);
            if (word == "sym") {
                current->m_symmetric = true;
            } else if (key == "danger") {
                current->m_danger = value;
            } else if (key == "shots") {
                current->m_shots = value;
            } else if (key == "rows") {
                current->m_rows = value;
            } else if (key == "cols") {
                current->m_columns = value;
            } else {
                return fail("unknown field '" + word + "'");
            }
        }
        // Wider limits than checkPuzzle's; they only bound the cell array before it is allocated.
        if (current->m_rows < 1 || current->m_rows > 64 || current->m_columns < 1 ||
            current->m_columns > 64) {
            return fail("rows and cols must be given");
        }
        current->m_cells.assign(static_cast<size_t>(current->m_rows * current->m_columns), 0);
        rowsRead = 0;
    }
    // The input may also end in the middle of a board, which the loop cannot notice.
    if (current != nullptr && rowsRead < current->m_rows) {
        return fail("the last puzzle ends early");
    }
    return true;
}

// The output is the format parsePuzzleText reads: a header line, then one line for each row.
std::string formatPuzzleText(const PuzzleBoard& b) {
    std::ostringstream out;
    out << "puzzle \"" << b.m_name << "\" danger=" << b.m_danger << " shots=" << b.m_shots
        << " rows=" << b.m_rows << " cols=" << b.m_columns << (b.m_symmetric ? " sym" : "") << "\n";
    out << drawPuzzle(b);
    return out.str();
}

std::string drawPuzzle(const PuzzleBoard& b) {
    std::ostringstream out;
    for (int r = 0; r < b.m_rows; ++r) {
        if (shifted(r)) {
            // Cells are two characters apart, so one space shows the half-cell shift.
            out << ' ';
        }
        for (int c = 0; c < b.m_columns; ++c) {
            // Kinds above 8 are drawn as the skull, which keeps the index inside the letter table.
            out << kKindLetters[std::min<int>(b.at(r, c), 8)] << (c + 1 < b.m_columns ? " " : "");
        }
        out << "\n";
    }
    return out.str();
}

// Each line holds a set name followed by key=value words. Reading stops at the first bad line, and
// recipes accepted before it stay in out.
bool parseRecipes(const std::string& text, const std::string& where, std::vector<PuzzleRecipe>& out,
                  std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        std::istringstream words(t);
        PuzzleRecipe r;
        words >> r.m_set;
        std::string word;
        const std::string at = where + ":" + std::to_string(number) + ": ";
        while (words >> word) {
            const size_t eq = word.find('=');
            if (eq == std::string::npos) {
                error = at + "expected key=value, got '" + word + "'";
                return false;
            }
            const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
            bool ok = true;
            if (key == "families") {
                std::istringstream list(value);
                std::string f;
                while (std::getline(list, f, ',')) {
                    // One unknown name fails the whole list. A name given twice is stored twice
                    // and so is picked more often by buildPuzzleSet.
                    ok = ok && isPuzzleFamily(f);
                    r.m_families.push_back(f);
                }
            } else if (key == "rows") {
                ok = parseRange(value, r.m_minRows, r.m_maxRows);
            } else if (key == "cols") {
                ok = parseRange(value, r.m_minColumns, r.m_maxColumns);
            } else if (key == "colours") {
                ok = parseRange(value, r.m_minColours, r.m_maxColours);
            } else if (key == "skulls") {
                ok = parseRange(value, r.m_minSkulls, r.m_maxSkulls);
            } else if (key == "count") {
                r.m_count = std::atoi(value.c_str());
            } else if (key == "seed") {
                r.m_seed = std::strtoull(value.c_str(), nullptr, 10);
            } else {
                ok = false;
            }
            if (!ok) {
                error = at + "bad field '" + word + "'";
                return false;
            }
        }
        // Testing the outer ends is enough for ranges read here, as parseRange refuses a high end
        // below the low one.
        if (r.m_families.empty() || r.m_count < 12 || r.m_count > 20 || r.m_minRows < 10 ||
            r.m_maxRows > 14 || r.m_minColumns < 8 || r.m_maxColumns > 17 || r.m_minColours < 2 ||
            r.m_maxColours > 7) {
            error = at + "recipe out of range";
            return false;
        }
        out.push_back(r);
    }
    return true;
}

namespace {

bool readFile(const std::string& path, std::string& text) {
    // Binary mode leaves line ends as they are, which is why the parsers strip a trailing carriage
    // return themselves.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The name is left out, so equal layouts match whatever they are called. The size is needed
// because 10 x 12 and 12 x 10 boards have the same number of cells.
std::string boardKey(const PuzzleBoard& b) {
    return std::to_string(b.m_rows) + "x" + std::to_string(b.m_columns) + ":" +
           std::string(b.m_cells.begin(), b.m_cells.end());
}

} // namespace

// When the set's own file exists, an error in it ends the call; the recipe is no fallback. On
// failure out may hold the boards gathered so far.
bool buildPuzzleSet(const std::string& dir, const std::string& setName,
                    std::vector<PuzzleBoard>& out, std::string& error) {
    out.clear();
    std::string text;
    const std::string own = dir + "/" + setName + ".txt";
    if (readFile(own, text)) {
        if (!parsePuzzleText(text, own, out, error)) {
            return false;
        }
        for (size_t i = 0; i < out.size(); ++i) {
            const PuzzleBoard& b = out[i];
            // the default set's first tier teaches with two colours
            const std::string why = checkPuzzle(b, setName == "default" && i < 10 ? 2 : 3);
            if (!why.empty()) {
                error = own + ": puzzle \"" + b.m_name + "\": " + why;
                return false;
            }
        }
        return true;
    }
    const std::string recipesPath = dir + "/recipes.txt";
    if (!readFile(recipesPath, text)) {
        error = recipesPath + ": cannot open";
        return false;
    }
    std::vector<PuzzleRecipe> recipes;
    if (!parseRecipes(text, recipesPath, recipes, error)) {
        return false;
    }
    const PuzzleRecipe* recipe = nullptr;
    // The loop runs to the end, so the last recipe of that name wins.
    for (const PuzzleRecipe& r : recipes) {
        if (r.m_set == setName) {
            recipe = &r;
        }
    }
    if (recipe == nullptr) {
        error = recipesPath + ": no recipe for set '" + setName + "'";
        return false;
    }
    NameRandom random(recipe->m_seed);
    std::set<std::string> seen;
    const int minColours = recipe->m_minColours <= 2 ? 2 : 3;
    int attempts = 0;
    while (static_cast<int>(out.size()) < recipe->m_count) {
        // Bounds the search when a recipe allows too few different boards: a count of 12 gives up
        // after 600 attempts.
        if (++attempts > recipe->m_count * 50) {
            error = setName + ": recipe cannot make enough distinct puzzles";
            return false;
        }
        const std::string& family = recipe->m_families[static_cast<size_t>(
            random.below(static_cast<int>(recipe->m_families.size())))];
        // Each value is drawn in its own statement because C++ does not fix the order in which
        // function arguments are evaluated; drawing them inside the call could give other boards
        // for the same seed.
        const int rows = random.between(recipe->m_minRows, recipe->m_maxRows);
        const int cols = random.between(recipe->m_minColumns, recipe->m_maxColumns);
        const int colours =
            random.between(std::max(minColours, recipe->m_minColours), recipe->m_maxColours);
        const int skulls = random.between(recipe->m_minSkulls, recipe->m_maxSkulls);
        const bool sym = random.uniform() < 0.6;
        PuzzleBoard b;
        if (!suggestPuzzle(family, rows, cols, colours, skulls, random.next(), sym, b)) {
            continue;
        }
        // Numbered before the check, since the number counts towards the name's length. A rejected
        // board leaves its number to the next one.
        b.m_name += " " + std::to_string(out.size() + 1);
        // The check comes first, so only valid layouts are remembered as seen.
        if (!checkPuzzle(b, minColours).empty() || !seen.insert(boardKey(b)).second) {
            continue;
        }
        out.push_back(b);
    }
    return true;
}

// Keeps the order of the boards and does not check them. The symmetry flag is not passed on to
// Puzzle.
std::vector<uint8_t> encodePuzzleSet(const std::vector<PuzzleBoard>& boards) {
    std::vector<Puzzle> puzzles;
    puzzles.reserve(boards.size());
    for (const PuzzleBoard& b : boards) {
        puzzles.emplace_back(String(b.m_name.c_str(), static_cast<uint32_t>(b.m_name.size())),
                             b.m_rows, b.m_columns, b.m_cells, b.m_danger, b.m_shots);
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}
