#pragma once
// Boards from text pictures, and boards back to text. A picture row lists its
// cells separated by blanks: '.' free, '1'..'7' colours, 'S' skull, 'R'
// Rowbuilder, 'T' Stone, 'W' Wildcard, '@' spider cell. Leading blanks (the
// indent that marks a shifted row) are ignored, so a picture can be drawn
// the way the board looks.

#include "game/BloopDesc.h"

#include <cstdint>
#include <string>
#include <vector>

class Board;

char kindSymbol(uint8_t kind);
// 0 for '.', 0xFF for a character that names no kind.
uint8_t kindFromSymbol(char symbol);

// Places the picture's pieces from row 0 down, inside one update batch.
// Rows and cells beyond the picture stay as they are.
void fillBoard(Board& board, const std::vector<std::string>& picture);

// Every stored row, one line each; shifted rows start with a blank and the
// hidden rows follow a "--" line.
std::string drawBoard(const Board& board);
