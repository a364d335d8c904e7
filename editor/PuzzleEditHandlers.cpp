/*
 * Turns events from the editor's widgets, menu items and file panels into calls on the document,
 * and turns document changes back into widget settings. The two ways out share exitFlow, and the
 * file panels report to the handlers in the unnamed namespace. The link between document and level
 * spinner runs both ways, so the order of the updates in puzzleChanged matters. Puzzle indexes
 * count from 0 and the spinner from 1; an index equal to the count is the new-puzzle slot.
 */
#include "editor/PuzzleEditHandlers.h"

#include <algorithm>

#include "app/Application.h"
#include "app/FileSelectHandler.h"
#include "app/ScreenIds.h"
#include "editor/PuzzleEditState.h"
#include "editor/PuzzleSetDocument.h"
#include "editor/PuzzleSizeDialog.h"
#include "game/PuzzleSetFile.h"
#include "gameview/BoardView.h"
#include "gameview/EditCursorLayer.h"
#include "ui/BWSpinner.h"
#include "ui/BWTextBox.h"

namespace PuzzleEditFiles {
const char* const kMessage = "Bloop Puzzle Files (*.bpz)";
const char* const kType = "bpz";
} // namespace PuzzleEditFiles

namespace {

class SaveFileHandler : public FileSelectHandler {
public:
    explicit SaveFileHandler(PuzzleSetDocument* document) : m_document(document) {}
    void fileSelected(String path) override;
    void cancelled() override {}

protected:
    // Protected because SaveExitFileHandler saves through the same document.
    PuzzleSetDocument* m_document;
};

// The save of the exit flow: the editor is left once the file is written, or
// at once on a cancel; a failed write stays.
class SaveExitFileHandler : public SaveFileHandler {
public:
    SaveExitFileHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : SaveFileHandler(document), m_screen(screen) {}
    void fileSelected(String path) override;
    void cancelled() override;

private:
    PuzzleEditState* m_screen;
};

// A loaded set replaces the open one and closes a size dialog that is open; a
// file that fails leaves both as they were.
class LoadFileHandler : public FileSelectHandler {
public:
    LoadFileHandler(PuzzleSetDocument* document, PuzzleEditState* screen)
        : m_document(document), m_screen(screen) {}
    void fileSelected(String path) override;
    void cancelled() override {}

private:
    PuzzleSetDocument* m_document;
    PuzzleEditState* m_screen;
};

void leaveEditor(PuzzleEditState* screen) {
    screen->changeState(ScreenIds::kMainMenu, nullptr);
}

// Shared by the "Return to Menu" button and the "Exit Puzzle Editor" item, so both treat unsaved
// changes alike.
void exitFlow(Application* app, PuzzleSetDocument* document, PuzzleEditState* screen) {
    if (document->isSaved()) {
        leaveEditor(screen);
        return;
    }
    // The temporary RefPtr holds the handler only until this call returns; after that it lives by
    // whatever reference the application took.
    app->showSaveDialog(
        PuzzleEditFiles::kMessage, PuzzleEditFiles::kType,
        RefPtr<FileSelectHandler>::adopt(new SaveExitFileHandler(document, screen)).get());
}

} // namespace

void NewPuzzleEditHandler::newPuzzle(PuzzleSizeDialog* dialog) {
    // The size is read from the dialog before it is hidden.
    m_document->newPuzzle(dialog->getRows(), dialog->getColumns());
    dialog->hide();
}

void NewPuzzleEditHandler::cancelled(PuzzleSizeDialog* dialog) {
    // On an existing puzzle the dialog was only a resize, so Cancel just hides it. With 3 puzzles
    // the new slot is index 3, and Cancel selects index 2.
    if (m_document->getIndex() == m_document->getCount()) {
        if (m_document->getIndex() == 0) {
            // Leaving destroys the dialog along with the visit, so it is hidden first and not
            // touched afterwards.
            dialog->hide();
            leaveEditor(m_screen);
            return;
        }
        m_document->select(m_document->getIndex() - 1);
    }
    dialog->hide();
}

void LevelSpinnerHandler::onChange() {
    m_document->select(m_spinner->getValue() - 1);
    // The index is read back after select instead of being assumed. With 3 puzzles, value 4 asks
    // for index 3, which equals the count and brings up the size dialog.
    if (m_document->getIndex() == m_document->getCount()) {
        m_screen->getSizeDialog()->show();
    }
}

void EditorChangeHandler::puzzleChanged(PuzzleSetDocument* document) {
    m_boardView->setBoard(document->getBoard());
    // The pointer has not moved over the new board yet.
    m_cursor->setCursor(-1, -1);
    // Width and position are taken before setRange, which can change the width.
    const int oldWidth = static_cast<int>(m_levelSpinner->getWidth());
    const Vector3 oldPosition = m_levelSpinner->getPosition();
    // The reader takes no more than kMaxPuzzles, so with that many there is
    // no new-puzzle slot.
    m_levelSpinner->setRange(1, std::min(document->getCount() + 1, PuzzleSetFile::kMaxPuzzles));
    // The range is set before the value, so that a higher index fits: going from 2 puzzles to 5
    // with index 4 needs value 5, beyond the old maximum of 3. A value that already agrees is not
    // set again.
    if (m_levelSpinner->getValue() != document->getIndex() + 1) {
        m_levelSpinner->setValue(document->getIndex() + 1);
    }
    const int newWidth = static_cast<int>(m_levelSpinner->getWidth());
    // Moving left by the growth keeps the right edge in place: from x = 700, a width going from 40
    // to 48 gives x = 692.
    m_levelSpinner->setPosition(Vector3(oldPosition.x + static_cast<float>(oldWidth - newWidth),
                                        oldPosition.y, oldPosition.z));
    m_nameBox->setText(document->getName());
    // A loaded danger outside the spinner's range leaves the spinner as it is.
    m_dangerSpinner->setValue(document->getDangerIncrements());
}

void NameChangeHandler::onChange() {
    m_document->setName(m_box->getText());
}

void DangerChangeHandler::onChange() {
    m_document->setDangerIncrements(m_spinner->getValue());
}

void BackToMainMenuHandler::onClick(Application* app, int) {
    exitFlow(app, m_document, m_screen);
}

void NewPuzzleButtonHandler::selected(Application*) {
    m_dialog->show();
}

void SavePuzzleHandler::selected(Application* app) {
    app->showSaveDialog(PuzzleEditFiles::kMessage, PuzzleEditFiles::kType,
                        RefPtr<FileSelectHandler>::adopt(new SaveFileHandler(m_document)).get());
}

void LoadPuzzleHandler::selected(Application* app) {
    app->showOpenDialog(
        PuzzleEditFiles::kMessage, PuzzleEditFiles::kType,
        RefPtr<FileSelectHandler>::adopt(new LoadFileHandler(m_document, m_screen)).get());
}

void ExitEditorHandler::selected(Application* app) {
    exitFlow(app, m_document, m_screen);
}

namespace {

void SaveFileHandler::fileSelected(String path) {
    m_document->saveAs(path);
}

void SaveExitFileHandler::fileSelected(String path) {
    // The screen is left only when saveAs reports success, so a failed write keeps the document
    // and its changes open.
    if (m_document->saveAs(path)) {
        leaveEditor(m_screen);
    }
}

void SaveExitFileHandler::cancelled() {
    leaveEditor(m_screen);
}

void LoadFileHandler::fileSelected(String path) {
    // load comes first and its result decides, so the dialog is hidden only for a set that was
    // really opened.
    if (m_document->load(path)) {
        m_screen->getSizeDialog()->hide();
    }
}

} // namespace
