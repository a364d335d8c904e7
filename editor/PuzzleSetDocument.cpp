/*
 * Holds the puzzle set being edited and moves puzzles between their stored records and one live
 * board. Edits go to the board; commit() turns it back into a record, which select() does before
 * moving to another index and save() does after a successful write. Changes to the open puzzle or
 * the set end in notifyListeners(), which also clears the saved flag, so code that wants the set
 * marked saved must do so after the last notification. Cell and danger edits clear the flag
 * directly and tell nobody.
 */
#include "editor/PuzzleSetDocument.h"

#include "core/Precondition.h"
#include "core/Vector3.h"
#include "editor/PuzzleEditorChangeHandler.h"
#include "game/BloopDesc.h"
#include "game/BoardCell.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleFromBoard.h"
#include "game/PuzzleSetFile.h"
#include "ui/MessageDialog.h"

#include <utility>

PuzzleSetDocument::PuzzleSetDocument(Application* app) : m_app(app), m_clock(app) {}

PuzzleSetDocument::~PuzzleSetDocument() {
    // A box about this set would otherwise stay up over the next screen.
    MessageDialog::closeBoxesOf(this);
}

void PuzzleSetDocument::showFailure(const char* title, const char* text) const {
    MessageDialog::showMessage(m_app, String(title), String(text), MessageDialog::kFirstButton,
                               nullptr, nullptr, this);
}

// Index 0 with no records is the new-puzzle slot, so the document stays valid without a board and
// getCount() is 0.
void PuzzleSetDocument::clear() {
    m_puzzles.clear();
    m_board.reset();
    m_index = 0;
    m_fileName = String();
    notifyListeners();
}

// The copied list keeps the loop valid if a listener adds another, which is first told in the next
// round. After a nested round the remaining listeners are told again; they read the document
// itself, so they see its newest state.
void PuzzleSetDocument::notifyListeners() {
    // A listener may select another puzzle, which tells everyone again
    // before this round goes on.
    const std::vector<RefPtr<PuzzleEditorChangeHandler>> listeners = m_listeners;
    for (const RefPtr<PuzzleEditorChangeHandler>& listener : listeners) {
        listener->puzzleChanged(this);
    }
    m_saved = false;
}

bool PuzzleSetDocument::load(const String& path) {
    // Read and checked whole before anything changes: a file that fails
    // leaves the open set as it was.
    const std::unique_ptr<PuzzleArray> set = readPuzzleSetFile(path);
    if (!set) {
        showFailure("Loading failed.", "Could not read this puzzle set.  ");
        return false;
    }
    // Dropping the board here matters: select(0) would otherwise commit the old set's open puzzle
    // into the newly loaded one.
    clear();
    for (int32_t i = 0; i < set->getCount(); ++i) {
        m_puzzles.push_back(Puzzle(set->at(i)));
    }
    // A file without puzzles opens the new-puzzle slot, since index 0 then equals the stored
    // count.
    select(0);
    // Must follow select(), whose notification marks the set unsaved.
    m_saved = true;
    return true;
}

void PuzzleSetDocument::select(int32_t index) {
    // Runs before the range check because a commit can add a record. With 3 stored puzzles and a
    // new board open at index 3, select(4) first stores that board, and 4 is then the valid
    // new-puzzle slot. Selecting the current index skips the commit, so edits on the board are
    // dropped.
    if (index != m_index && m_board) {
        commit();
    }
    bloopRequire(index >= 0 && index <= getStoredCount(),
                 "PuzzleSetDocument::select past the new-puzzle slot");
    m_index = index;
    if (index == getStoredCount()) {
        // A new puzzle starts with the danger increments of the one shown
        // before.
        m_board.reset();
        m_name = String();
    } else {
        const Puzzle& puzzle = m_puzzles[static_cast<size_t>(index)];
        m_name = puzzle.getName();
        m_dangerIncrements = puzzle.getDangerIncrements();
        m_board.reset();
        m_board = buildBoard(puzzle);
    }
    notifyListeners();
}

void PuzzleSetDocument::storeOpenPuzzle(std::vector<Puzzle>& puzzles) const {
    if (!m_board) {
        return;
    }
    const Puzzle record = puzzleFromBoard(m_name, *m_board, m_dangerIncrements, m_shotAllowance);
    // Compares with the list passed in, which may be save()'s copy. With 3 records, index 1
    // replaces the second and index 3 appends a fourth.
    if (m_index < static_cast<int32_t>(puzzles.size())) {
        // The stored puzzle keeps its own shot allowance.
        Puzzle& stored = puzzles[static_cast<size_t>(m_index)];
        stored = record;
        stored.setDangerIncrements(m_dangerIncrements);
    } else {
        puzzles.push_back(record);
    }
}

void PuzzleSetDocument::commit() {
    storeOpenPuzzle(m_puzzles);
}

bool PuzzleSetDocument::save() {
    // Written from a copy, so that a failed write leaves the document
    // exactly as it was.
    std::vector<Puzzle> puzzles(m_puzzles);
    storeOpenPuzzle(puzzles);
    const PuzzleArray set(std::move(puzzles));
    if (!writePuzzleSet(m_fileName, set)) {
        showFailure("Saving failed.", "The puzzle set could not be written.  ");
        // The player asked for a save that did not happen: leaving must ask again, even when
        // nothing changed since the set was last saved elsewhere.
        m_saved = false;
        return false;
    }
    // Brings the document in line with what was written. After a new puzzle is appended, m_index
    // points at its record, so the next save replaces it instead of adding another.
    commit();
    m_saved = true;
    return true;
}

bool PuzzleSetDocument::saveAs(const String& path) {
    const String previous = m_fileName;
    // save() takes its target from m_fileName, so the path is set first and put back if the write
    // fails.
    m_fileName = path;
    if (!save()) {
        m_fileName = previous;
        return false;
    }
    return true;
}

std::unique_ptr<Board> PuzzleSetDocument::buildBoard(const Puzzle& puzzle) const {
    std::unique_ptr<Board> board(new Board(&m_clock, puzzle.getRows(), puzzle.getColumns()));
    for (int32_t row = 0; row < puzzle.getRows(); ++row) {
        for (int32_t column = 0; column < puzzle.getColumns(); ++column) {
            // Empty cells are skipped; the new board is relied on to start empty.
            const uint8_t kind = puzzle.getCell(row, column);
            if (kind != BloopDesc::kEmpty) {
                board->addPiece(row, column, BloopDesc(kind, 0));
            }
        }
    }
    return board;
}

void PuzzleSetDocument::newPuzzle(int32_t rows, int32_t columns) {
    m_board.reset();
    m_board.reset(new Board(&m_clock, rows, columns));
    notifyListeners();
}

int32_t PuzzleSetDocument::getCount() const {
    // A new puzzle counts only once it has a board: with 3 records and index 3 the result is 3
    // before newPuzzle() and 4 after it.
    const bool newPuzzleOpen = m_index == getStoredCount() && m_board;
    return getStoredCount() + (newPuzzleOpen ? 1 : 0);
}

// Notifies even when the name is unchanged, so a listener must not call this unconditionally from
// puzzleChanged().
void PuzzleSetDocument::setName(const String& name) {
    m_name = name;
    notifyListeners();
}

void PuzzleSetDocument::setDangerIncrements(int32_t value) {
    m_dangerIncrements = value;
    m_saved = false;
}

void PuzzleSetDocument::setCell(int32_t row, int32_t column, uint8_t kind) {
    // The eraser is turned into a removal here, which keeps kind 13 out of the board and so out of
    // the records.
    if (kind == kEraser || kind == BloopDesc::kEmpty) {
        eraseCell(row, column);
        return;
    }
    if (!m_board || m_board->cellAt(row, column) == nullptr) {
        return;
    }
    m_board->addPiece(row, column, BloopDesc(kind, 0));
    m_saved = false;
}

void PuzzleSetDocument::eraseCell(int32_t row, int32_t column) {
    if (!m_board || m_board->cellAt(row, column) == nullptr) {
        return;
    }
    m_board->removePiece(row, column);
    m_saved = false;
}

int32_t PuzzleSetDocument::getRows() const {
    return m_board ? m_board->getRows() : -1;
}

int32_t PuzzleSetDocument::getColumns() const {
    return m_board ? m_board->getColumns() : -1;
}

uint8_t PuzzleSetDocument::getCellKind(int32_t row, int32_t column) const {
    const BoardCell* cell = m_board ? m_board->cellAt(row, column) : nullptr;
    return cell != nullptr ? cell->desc.kind : BloopDesc::kEmpty;
}

CellCoord PuzzleSetDocument::cellAt(int32_t x, int32_t y) const {
    if (!m_board || x < 0 || y < 0) {
        return CellCoord(-1, -1);
    }
    // The accepted width includes half a cell beyond the last column: 8 columns give 8.5 * 64 =
    // 544 units, and 10 rows give a height of 640. Both limits are exclusive.
    const float width = (static_cast<float>(m_board->getColumns()) + 0.5f) * Board::kCellSize;
    const float height = static_cast<float>(m_board->getRows()) * Board::kCellSize;
    if (static_cast<float>(x) >= width || static_cast<float>(y) >= height) {
        return CellCoord(-1, -1);
    }
    return m_board->cellAtPoint(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
}

// Duplicates are not filtered: a listener added twice is told twice per change. The reference is
// held until the document goes.
void PuzzleSetDocument::addListener(PuzzleEditorChangeHandler* listener) {
    m_listeners.push_back(RefPtr<PuzzleEditorChangeHandler>(listener));
}
