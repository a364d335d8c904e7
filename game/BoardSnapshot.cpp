/*
 * Keeps what one shot can change and puts it back, from memory or by way of a file. capture reads
 * the board and the game into plain members. restore writes the cells inside one board update,
 * then hands the pieces, danger, score and generator to the game. save and load go through the
 * same fields in the same order, so a change to one needs the matching change in the other.
 */
#include "game/BoardSnapshot.h"

#include "core/AtomicFile.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Precondition.h"
#include "game/Board.h"
#include "game/BoardRow.h"
#include "game/Game.h"

#include <cstdio>

namespace {

// A 32-bit Mersenne Twister has a state of 624 words; the buffers given to getState and setState
// are this long.
constexpr int32_t kGeneratorWords = 624;
// Far above any board the game builds; a larger header is a damaged file.
constexpr int32_t kMaxCells = 4096;

// Checked side by side, so that no product of two damaged sides is ever taken.
bool dimensionsFit(int32_t rows, int32_t columns) {
    // The test of rows against 1 has to come before the division. With 100 rows the limit is 4096
    // / 100 = 40 columns, so rows * columns stays within kMaxCells and cannot overflow.
    return rows >= 1 && columns >= 1 && rows <= kMaxCells && columns <= kMaxCells / rows;
}

} // namespace

void BoardSnapshot::capture(Game* game) {
    const Board* board = game->getBoard();
    m_rows = board->getRows();
    m_columns = board->getColumns();
    // Cells lie row after row: with 10 columns, row 2, column 3 is entry 23. kindAt and restore
    // use the same formula.
    m_cells.assign(static_cast<size_t>(m_rows * m_columns), 0);
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            m_cells[static_cast<size_t>(r * m_columns + c)] = board->cellAt(r, c)->desc.kind;
        }
    }
    m_ceilingShift = board->getCeilingShift();
    m_cannonKind = game->getCannonPiece().kind;
    m_nextKind = game->getNextPiece().kind;
    // One flag is enough, because the shifts of the rows alternate and row 0's settles the others.
    m_shifted = board->isRowShifted(0) ? 1 : 0;
    m_danger = game->getDanger();
    m_dangerLimit = game->getDangerLimit();
    m_score = game->getScore();
    // A copy of the whole generator, so draws made after the capture do not disturb it.
    m_random = *game->getRandom();
}

void BoardSnapshot::restore(Game* game) {
    Board* board = game->getBoard();
    bloopRequire(board->getRows() == m_rows && board->getColumns() == m_columns,
                 "mulligan into a board of another size");
    board->beginUpdate();
    if (board->isRowShifted(0) != (m_shifted != 0)) {
        // The hidden rows too: a row inserted since must not share its
        // neighbour's shift once the old rows are back.
        for (int32_t r = 0; r < board->getStoredRows(); ++r) {
            BoardRow* row = board->rowAt(r);
            // Flipping keeps the rows alternating, and it does not matter which stored row is the
            // first visible one.
            row->setShifted(!row->isShifted());
        }
    }
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            const uint8_t kind = m_cells[static_cast<size_t>(r * m_columns + c)];
            // Kind 0 is a free cell. Free cells are written back too, or a piece that landed since
            // the capture would stay on the board.
            if (kind != 0) {
                board->addPiece(r, c, BloopDesc(kind, 0));
            } else {
                board->removePiece(r, c);
            }
        }
    }
    board->setCeilingShift(m_ceilingShift);
    board->endUpdate();
    game->setCannonPiece(BloopDesc(m_cannonKind, 0));
    game->setNextPiece(BloopDesc(m_nextKind, 0));
    game->setDanger(m_danger);
    game->setScore(m_score);
    *game->getRandom() = m_random;
}

bool BoardSnapshot::save(const String& path) const {
    ByteWriter out;
    out.writeInt32(m_rows);
    out.writeInt32(m_columns);
    out.writeBytes(m_cells.data(), m_cells.size());
    out.writeByte(m_cannonKind);
    out.writeByte(m_nextKind);
    out.writeByte(m_shifted);
    out.writeFixed(m_danger);
    out.writeInt32(m_dangerLimit);
    out.writeInt32(m_score);
    out.writeInt32(m_random.getIndex());
    std::vector<uint32_t> words(kGeneratorWords);
    m_random.getState(words.data());
    for (uint32_t word : words) {
        out.writeUInt32(word);
    }
    return writeFileAtomically(path, out.bytes());
}

bool BoardSnapshot::load(const String& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t n = 0;
    // The cap bounds the memory a wrong file can take. A valid one stays far below it: at most
    // 4096 bytes of cells, 624 * 4 = 2496 bytes of generator words and a few single fields.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < 65536) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(file);

    ByteReader in(bytes);
    int32_t rows = 0;
    int32_t columns = 0;
    if (!in.readInt32(rows) || !in.readInt32(columns) || !dimensionsFit(rows, columns)) {
        return false;
    }
    std::vector<uint8_t> cells(static_cast<size_t>(rows * columns));
    uint8_t cannon = 0;
    uint8_t next = 0;
    uint8_t shifted = 0;
    float danger = 0.0f;
    int32_t limit = 0;
    int32_t score = 0;
    int32_t index = 0;
    std::vector<uint32_t> words(kGeneratorWords);
    // The && chain stops at the first read that fails, and the generator loop below does not start
    // then.
    bool ok = in.readBytes(cells.data(), cells.size()) && in.readByte(cannon) &&
              in.readByte(next) && in.readByte(shifted) && in.readFixed(danger) &&
              in.readInt32(limit) && in.readInt32(score) && in.readInt32(index);
    for (int32_t i = 0; ok && i < kGeneratorWords; ++i) {
        ok = in.readUInt32(words[static_cast<size_t>(i)]);
    }
    if (!ok) {
        return false;
    }
    // The members change only from here on, so a load that fails leaves the earlier snapshot as it
    // was.
    m_rows = rows;
    m_columns = columns;
    m_cells = cells;
    m_cannonKind = cannon;
    m_nextKind = next;
    m_shifted = shifted != 0 ? 1 : 0;
    m_danger = danger;
    m_dangerLimit = limit;
    m_score = score;
    m_random.setState(index, words.data());
    return true;
}
