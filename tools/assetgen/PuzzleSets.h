// Puzzle sets: the text form kept in tools/assetgen/puzzles (default.txt,
// and one recipe line per other set in recipes.txt), the pattern families
// that recipes draw from, the rules every shipped puzzle keeps, and the
// "BPZ0" file the game reads.
//
// Boards: row 0 hangs from the ceiling; odd rows are shifted half a cell to
// the right and keep their last cell empty. Kinds 0 empty, 1-7 colours,
// 8 skull.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PuzzleBoard {
    std::string m_name;
    int m_rows = 0;
    int m_columns = 0;
    int m_danger = 0;
    int m_shots = 0;
    bool m_symmetric = false;
    std::vector<uint8_t> m_cells; // row-major

    uint8_t at(int row, int col) const {
        return m_cells[static_cast<size_t>(row * m_columns + col)];
    }
};

struct PuzzleRecipe {
    std::string m_set; // file name without ".bpz"
    std::vector<std::string> m_families;
    int m_minRows = 10, m_maxRows = 10;
    int m_minColumns = 8, m_maxColumns = 8;
    int m_minColours = 3, m_maxColours = 4;
    int m_minSkulls = 0, m_maxSkulls = 0;
    int m_count = 12;
    uint64_t m_seed = 1;
};

// The text form. Parsing fails with "file:line: reason".
bool parsePuzzleText(const std::string& text, const std::string& where,
                     std::vector<PuzzleBoard>& out, std::string& error);
std::string formatPuzzleText(const PuzzleBoard& board);

bool parseRecipes(const std::string& text, const std::string& where, std::vector<PuzzleRecipe>& out,
                  std::string& error);

// Families: diamond chevron ring heart stripes pyramid chain islands.
bool isPuzzleFamily(const std::string& family);
bool suggestPuzzle(const std::string& family, int rows, int columns, int colours, int skulls,
                   uint64_t seed, bool symmetric, PuzzleBoard& out);

// Every rule a shipped puzzle keeps; empty when it keeps them all.
// minColours is 2 where the set allows two-colour boards, else 3.
std::string checkPuzzle(const PuzzleBoard& board, int minColours);

// All puzzles of a set: its own text file when there is one, else built
// from its recipe (boards already used elsewhere are skipped).
bool buildPuzzleSet(const std::string& puzzleDir, const std::string& setName,
                    std::vector<PuzzleBoard>& out, std::string& error);

// The game's own writer makes the bytes.
std::vector<uint8_t> encodePuzzleSet(const std::vector<PuzzleBoard>& boards);

// Staggered ASCII picture of a board, one line per row.
std::string drawPuzzle(const PuzzleBoard& board);
