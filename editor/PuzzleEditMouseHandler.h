#pragma once
// The puzzle editor's pointer: motion moves the edit cursor to the board
// cell under the pointer; a button's release paints one cell (left, with
// the palette's kind), erases it (right) or only redraws (middle) when it
// happens over the board, and otherwise picks the palette entry under the
// pointer, whatever the button. Dragging paints nothing. It never consumes
// an event.
//
// Positions are logical units; the board view's origin and scale turn them
// into board units (64 per cell). Before the first motion of a visit the
// pointer counts as being at (-1, -1), off the board and the palette. The
// document, views and cursor belong to the editor screen.

#include "app/InputHandler.h"

class BoardView;
class EditCursorLayer;
class PuzzleEditView;
class PuzzleSetDocument;

class PuzzleEditMouseHandler : public InputHandler {
public:
    PuzzleEditMouseHandler(PuzzleSetDocument* document, PuzzleEditView* view, BoardView* boardView,
                           EditCursorLayer* cursor);
    ~PuzzleEditMouseHandler() override = default;

    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;

    int getPointerX() const { return m_x; }

private:
    // The pointer in board units, truncated toward zero; false while no
    // board is open.
    bool boardPoint(int& bx, int& by) const;

    PuzzleSetDocument* m_document;
    PuzzleEditView* m_view;
    BoardView* m_boardView;
    EditCursorLayer* m_cursor;
    int m_x = -1;
    int m_y = -1;
};
