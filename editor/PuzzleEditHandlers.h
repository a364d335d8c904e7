#pragma once
// The small objects that tie the puzzle editor's widgets, menu items and
// file panels to its document, and keep the widgets in step with it. Each
// answers one event. Their fields are plain pointers to what the editor
// screen owns for one visit (the document, the screen, the size dialog, the
// widgets), none of them held.
//
// The file panels show "Bloop Puzzle Files (*.bpz)" and take ".bpz" files.
// Leaving ("Return to Menu", "Exit Puzzle Editor") with unsaved changes asks
// for a file first: a save leaves only once the file is written, a cancel
// leaves without saving.

#include "app/MenuHandler.h"
#include "editor/NewPuzzleHandler.h"
#include "editor/PuzzleEditorChangeHandler.h"
#include "ui/BWEventHandler.h"

class BWSpinner;
class BWTextBox;
class BoardView;
class EditCursorLayer;
class PuzzleEditState;
class PuzzleSetDocument;
class PuzzleSizeDialog;

namespace PuzzleEditFiles {
extern const char* const kMessage;
extern const char* const kType;
} // namespace PuzzleEditFiles

// The size dialog's Ok opens an empty board of the chosen size (the pieces of
// the open board are lost, its name and danger stay); Cancel on the empty
// new-puzzle slot goes back to the last puzzle, or to the main menu when the
// set is empty.
class NewPuzzleEditHandler : public NewPuzzleHandler {
public:
    NewPuzzleEditHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : m_document(document), m_screen(screen) {}
    void newPuzzle(PuzzleSizeDialog* dialog) override;
    void cancelled(PuzzleSizeDialog* dialog) override;

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};

// The level spinner opens the puzzle of its value; one past the last puzzle
// is the new-puzzle slot, which asks for a size.
class LevelSpinnerHandler : public BWEventHandler {
public:
    LevelSpinnerHandler(PuzzleSetDocument* document, PuzzleEditState* screen, BWSpinner* spinner)
        : m_document(document), m_screen(screen), m_spinner(spinner) {}
    void onChange() override;

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
    BWSpinner* m_spinner;
};

// The widgets and the board view follow the document. Setting the level
// spinner's range and value fires its change, which may select again; that
// nested round finds the spinner in agreement and ends there. The spinner
// keeps its right edge when its maximum gains a digit.
class EditorChangeHandler : public PuzzleEditorChangeHandler {
public:
    EditorChangeHandler(BWTextBox* nameBox, BWSpinner* levelSpinner, BWSpinner* dangerSpinner,
                        BoardView* boardView, EditCursorLayer* cursor)
        : m_nameBox(nameBox), m_levelSpinner(levelSpinner), m_dangerSpinner(dangerSpinner),
          m_boardView(boardView), m_cursor(cursor) {}
    void puzzleChanged(PuzzleSetDocument* document) override;

private:
    BWTextBox* m_nameBox;
    BWSpinner* m_levelSpinner;
    BWSpinner* m_dangerSpinner;
    BoardView* m_boardView;
    EditCursorLayer* m_cursor;
};

// Every character typed renames the open puzzle.
class NameChangeHandler : public BWEventHandler {
public:
    NameChangeHandler(BWTextBox* box, PuzzleSetDocument* document)
        : m_box(box), m_document(document) {}
    void onChange() override;

private:
    BWTextBox* m_box;
    PuzzleSetDocument* m_document;
};

class DangerChangeHandler : public BWEventHandler {
public:
    DangerChangeHandler(BWSpinner* spinner, PuzzleSetDocument* document)
        : m_spinner(spinner), m_document(document) {}
    void onChange() override;

private:
    BWSpinner* m_spinner;
    PuzzleSetDocument* m_document;
};

// "Return to Menu".
class BackToMainMenuHandler : public BWEventHandler {
public:
    BackToMainMenuHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : m_document(document), m_screen(screen) {}
    void onClick(Application* app, int mask) override;

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};

// "Resize Puzzle...".
class NewPuzzleButtonHandler : public MenuHandler {
public:
    explicit NewPuzzleButtonHandler(PuzzleSizeDialog* dialog) : m_dialog(dialog) {}
    void selected(Application* app) override;

private:
    PuzzleSizeDialog* m_dialog;
};

// "Save Puzzle Set...": always asks for a file.
class SavePuzzleHandler : public MenuHandler {
public:
    explicit SavePuzzleHandler(PuzzleSetDocument* document) : m_document(document) {}
    void selected(Application* app) override;

private:
    PuzzleSetDocument* m_document;
};

// "Open Puzzle Set...", also over the size dialog.
class LoadPuzzleHandler : public MenuHandler {
public:
    LoadPuzzleHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : m_document(document), m_screen(screen) {}
    void selected(Application* app) override;

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};

// "Exit Puzzle Editor".
class ExitEditorHandler : public MenuHandler {
public:
    ExitEditorHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : m_document(document), m_screen(screen) {}
    void selected(Application* app) override;

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};
