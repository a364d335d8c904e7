/*
 * Translates between piece kinds and characters through one table, which both directions share.
 * fillBoard reads a picture through kindFromSymbol and adds pieces to the board, while drawBoard
 * walks the stored cells and writes them through kindSymbol.
 */
#include "tests/support/BoardFixture.h"

#include "game/Board.h"

#include <stdexcept>

namespace {
// A character's position is the kind it stands for, so the order must follow the kind values; the
// extra element holds the terminating null.
const char kSymbols[BloopDesc::kKindCount + 1] = ".1234567SRTW@";
}

char kindSymbol(uint8_t kind) {
    return kind < BloopDesc::kKindCount ? kSymbols[kind] : '?';
}

uint8_t kindFromSymbol(char symbol) {
    for (uint8_t kind = 0; kind < BloopDesc::kKindCount; ++kind) {
        if (kSymbols[kind] == symbol) {
            return kind;
        }
    }
    return 0xFF;
}

void fillBoard(Board& board, const std::vector<std::string>& picture) {
    board.beginUpdate();
    for (size_t r = 0; r < picture.size(); ++r) {
        // Counts cells, not characters: blanks are skipped without advancing it, while '.'
        // advances it without adding a piece, so "1 . 2" fills columns 0 and 2.
        int32_t col = 0;
        for (const char symbol : picture[r]) {
            if (symbol == ' ') {
                continue;
            }
            const uint8_t kind = kindFromSymbol(symbol);
            if (kind == 0xFF) {
                throw std::invalid_argument(std::string("no piece is drawn as ") + symbol);
            }
            if (kind != BloopDesc::kEmpty) {
                board.addPiece(static_cast<int32_t>(r), col, BloopDesc(kind, 0));
            }
            ++col;
        }
    }
    board.endUpdate();
}

std::string drawBoard(const Board& board) {
    std::string text;
    for (int32_t r = 0; r < board.getStoredRows(); ++r) {
        if (r == board.getRows()) {
            text += "--\n";
        }
        if (board.isRowShifted(r)) {
            text += ' ';
        }
        for (int32_t c = 0; c < board.getColumns(); ++c) {
            if (c > 0) {
                text += ' ';
            }
            text += kindSymbol(board.cellAt(r, c)->desc.kind);
        }
        text += '\n';
    }
    return text;
}
