#pragma once
// The puzzle editor's menu bar: one menu, "File", with "Resize Puzzle...",
// then "Open Puzzle Set..." and "Save Puzzle Set...", then "Exit Puzzle
// Editor". An "Edit" menu with "Undo" and "Redo", both disabled, is built
// and kept but not placed on the bar: the editor has no undo.
//
// The editor screen creates one on entry and installs its bar; the
// application holds the bar until the next screen installs its own. The
// document, screen and size dialog are the screen's.

#include "core/RefCounter.h"
#include "core/RefPtr.h"

class AppMenuBar;
class AppMenuItem;
class AppSubMenu;
class Application;
class PuzzleEditState;
class PuzzleSetDocument;
class PuzzleSizeDialog;

class PuzzleEditAppMenu : public RefCounter {
public:
    PuzzleEditAppMenu(Application* app, PuzzleEditState* screen, PuzzleSetDocument* document,
                      PuzzleSizeDialog* sizeDialog);
    ~PuzzleEditAppMenu() override;

    // No reference is added.
    AppMenuBar* getMenuBar() const { return m_bar.get(); }
    AppMenuItem* getUndoItem() const { return m_undo.get(); }
    AppMenuItem* getRedoItem() const { return m_redo.get(); }

private:
    RefPtr<AppMenuBar> m_bar;
    RefPtr<AppMenuItem> m_undo;
    RefPtr<AppMenuItem> m_redo;
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};
