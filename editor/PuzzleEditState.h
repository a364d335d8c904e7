#pragma once
// The puzzle editor's screen (ScreenIds::kEditor): a fresh, empty puzzle set on
// every visit, the board of the open puzzle at the left, the palette, name,
// danger and level controls at the right, the editor's "File" menu, and the
// size dialog, which opens at once for the first puzzle. Event 2 leads back
// to the main menu.
//
// Drawn from the bottom: the view (background and palette), the board view,
// the panel of controls and, while shown, the size dialog; the panel is
// asked for input before the pointer's handler. Everything of a visit is
// built by enter and taken down by leave; the panel stays referenced until
// the next enter. Owned by the program entry; it owns the document, the size
// dialog and its asset group (the piece sheet the board view draws).

#include "app/GameState.h"
#include "assets/AssetGroup.h"
#include "core/RefPtr.h"

#include <memory>

class BWPanel;
class BWSpinner;
class BWTextBox;
class BloopSet;
class BoardView;
class EditCursorLayer;
class PuzzleEditAppMenu;
class PuzzleEditMouseHandler;
class PuzzleEditView;
class PuzzleSetDocument;
class PuzzleSizeDialog;

class PuzzleEditState : public GameState {
public:
    explicit PuzzleEditState(Application* app);
    ~PuzzleEditState() override;

    // Registers the piece sheet in the screen's own group, once.
    void prepare(Application* app, void* argument) override;
    AssetGroup* getAssetGroup() override { return m_group.get(); }
    void enter(Application* app) override;
    void leave(Application* app) override;

    PuzzleSizeDialog* getSizeDialog() const { return m_sizeDialog.get(); }
    // Null outside a visit.
    PuzzleSetDocument* getDocument() const { return m_document.get(); }
    PuzzleEditView* getView() const { return m_view.get(); }
    BoardView* getBoardView() const { return m_boardView.get(); }
    PuzzleEditMouseHandler* getMouseHandler() const { return m_mouseHandler.get(); }
    PuzzleEditAppMenu* getMenu() const { return m_menu.get(); }
    BWPanel* getPanel() const { return m_panel.get(); }
    BWTextBox* getNameBox() const { return m_nameBox.get(); }
    BWSpinner* getLevelSpinner() const { return m_levelSpinner.get(); }
    BWSpinner* getDangerSpinner() const { return m_dangerSpinner.get(); }
    EditCursorLayer* getCursorLayer() const { return m_cursor.get(); }

private:
    void buildPanel(Application* app);
    // Takes everything of the visit off the application's lists and lets
    // it go; the panel's controls stay until the next visit.
    void takeDown(Application* app);

    AssetGroupPtr m_group;
    std::unique_ptr<PuzzleSetDocument> m_document;
    RefPtr<PuzzleEditMouseHandler> m_mouseHandler;
    RefPtr<PuzzleEditView> m_view;
    RefPtr<BoardView> m_boardView;
    RefPtr<BloopSet> m_pieces;
    RefPtr<PuzzleEditAppMenu> m_menu;
    std::unique_ptr<PuzzleSizeDialog> m_sizeDialog;
    RefPtr<BWPanel> m_panel;
    RefPtr<EditCursorLayer> m_cursor;
    RefPtr<BWTextBox> m_nameBox;
    RefPtr<BWSpinner> m_levelSpinner;
    RefPtr<BWSpinner> m_dangerSpinner;
};
