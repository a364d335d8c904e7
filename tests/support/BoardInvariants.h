#pragma once
// Checks what must hold of a board between changes: every occupied cell in
// exactly one group, each group exactly the maximal connected set of its
// kind, the counts per kind, the lowest row, and (when asked) that every
// piece still hangs from the ceiling row or from a spider cell, which never
// falls. Returns the first failure found, or an empty string.

#include <string>

class Board;

std::string checkBoardInvariants(const Board& board, bool requireAnchored);
