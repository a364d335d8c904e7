#pragma once
// The puzzle editor's model: the stored puzzles of one set in level order,
// the one puzzle open for editing as a live Board, the open puzzle's name and
// danger increments, the kind the left button paints, the file the set was
// last saved to and whether the set is saved. Listeners are told of every
// change to the open puzzle or the set, in the order they were added.
//
// The current index runs from 0 to the number of stored puzzles; the index
// equal to that number is the new-puzzle slot, which has no stored record (a
// board open there is a new puzzle not yet stored). The board is the working
// copy of the puzzle at the index; commit() stores it. Kind 13 is the
// eraser's: it is never stored in a board or a record.
//
// Board units: 64 per cell, as Board's. Sets are read and written as ".bpz"
// files; a failed load or save shows its message box, returns false and
// leaves the document as it was (a failed save marks it unsaved). A box the
// document showed goes with the document. The open board stamps its changes with the
// application's clock. Owned by the editor screen for one visit;
// it owns its board and holds a reference to each listener. Main thread only.

#include "core/RefPtr.h"
#include "core/String.h"
#include "game/Board.h"
#include "game/CellCoord.h"
#include "game/Puzzle.h"
#include "gameview/AppGameServices.h"

#include <cstdint>
#include <memory>
#include <vector>

class Application;
class PuzzleEditorChangeHandler;

class PuzzleSetDocument {
public:
    static constexpr uint8_t kEraser = 13;
    static constexpr int32_t kNewPuzzleShots = 500;
    static constexpr int32_t kFirstDangerIncrements = 10;

    explicit PuzzleSetDocument(Application* app);
    ~PuzzleSetDocument();
    PuzzleSetDocument(const PuzzleSetDocument&) = delete;
    PuzzleSetDocument& operator=(const PuzzleSetDocument&) = delete;

    // No puzzles, no board, index 0, no file name; the listeners are told.
    // The name and the danger increments stay.
    void clear();
    // Tells every listener, then marks the set unsaved.
    void notifyListeners();
    // Replaces the set with the file's and opens its first puzzle, marked
    // saved. A file that cannot be read or is refused changes nothing and
    // shows the load message; false then.
    bool load(const String& path);
    // Stores the open board (when the index moves), then opens puzzle index
    // (the new-puzzle slot at the number of stored puzzles; beyond it is
    // fatal). Selecting the current index rebuilds its board from the record.
    void select(int32_t index);
    // Stores the open board at the current index; nothing without a board.
    void commit();
    // Stores the open board and writes the whole set to the file name. A
    // failed write (any step of it, or a target that is not a file) changes
    // nothing but marking the set unsaved, leaves the old file as it was and
    // shows the save message; false.
    bool save();
    // save() to path; on failure the file name stays as it was.
    bool saveAs(const String& path);
    // A new board holding the record's pieces; the caller owns it.
    std::unique_ptr<Board> buildBoard(const Puzzle& puzzle) const;
    // Replaces the open board with an empty one of rows by columns; the
    // index, name and danger increments stay.
    void newPuzzle(int32_t rows, int32_t columns);

    // The stored puzzles, plus one while a new puzzle is open on its slot.
    int32_t getCount() const;
    int32_t getStoredCount() const { return static_cast<int32_t>(m_puzzles.size()); }
    const Puzzle& getStored(int32_t index) const {
        return m_puzzles.at(static_cast<size_t>(index));
    }
    int32_t getIndex() const { return m_index; }
    Board* getBoard() const { return m_board.get(); }
    bool isSaved() const { return m_saved; }
    const String& getFileName() const { return m_fileName; }

    void setName(const String& name);
    const String& getName() const { return m_name; }
    // Marks the set unsaved; tells nobody.
    void setDangerIncrements(int32_t value);
    int32_t getDangerIncrements() const { return m_dangerIncrements; }

    // Kind 13 (or 0) empties the cell, any other kind places a piece there.
    // Without a board, or outside it, nothing happens; otherwise the set is
    // unsaved. Tells nobody: the caller asks for the redraw.
    void setCell(int32_t row, int32_t column, uint8_t kind);
    void setCell(const CellCoord& cell, uint8_t kind) { setCell(cell.row, cell.col, kind); }
    void eraseCell(int32_t row, int32_t column);
    void eraseCell(const CellCoord& cell) { eraseCell(cell.row, cell.col); }
    // The open board's visible rows and its columns; -1 without a board.
    int32_t getRows() const;
    int32_t getColumns() const;
    // 0 without a board or outside it.
    uint8_t getCellKind(int32_t row, int32_t column) const;
    // The cell under board point (x, y) when it lies on the open board's
    // visible rows; (-1, -1) otherwise.
    CellCoord cellAt(int32_t x, int32_t y) const;

    // 1 to 8, or 13 for the eraser.
    uint8_t getPaletteKind() const { return m_paletteKind; }
    void setPaletteKind(uint8_t kind) { m_paletteKind = kind; }

    void addListener(PuzzleEditorChangeHandler* listener);

private:
    // A message box about this set; it goes with the document.
    void showFailure(const char* title, const char* text) const;
    // The open board into puzzles: over the record at the current index,
    // which keeps its shot allowance, or appended on the new-puzzle slot.
    void storeOpenPuzzle(std::vector<Puzzle>& puzzles) const;

    Application* m_app;
    // The boards' clock, the application's as in a game; reading it changes
    // nothing of the document, so a const build of a board may hand it out.
    mutable AppGameServices m_clock;
    String m_fileName;
    bool m_saved = true;
    int32_t m_index = 0;
    String m_name;
    std::unique_ptr<Board> m_board;
    int32_t m_dangerIncrements = kFirstDangerIncrements;
    int32_t m_shotAllowance = kNewPuzzleShots;
    uint8_t m_paletteKind = 1;
    std::vector<Puzzle> m_puzzles;
    std::vector<RefPtr<PuzzleEditorChangeHandler>> m_listeners;
};
