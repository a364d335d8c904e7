/*
 * Builds the editor's menus once, in the constructor, and ties each File item to a handler that
 * acts on the document, screen or size dialog. Those three must outlive the handlers, which keep
 * plain pointers to them.
 */
#include "editor/PuzzleEditAppMenu.h"

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/Application.h"
#include "editor/PuzzleEditHandlers.h"

namespace {

// Takes over the reference the handler was created with, so callers pass a fresh one and do not
// release it. A null handler leaves the item without one.
RefPtr<AppMenuItem> makeItem(AppMenuBar* bar, const char* title, MenuHandler* handler) {
    const RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
    item->setTitle(String(title));
    if (handler != nullptr) {
        item->setHandler(handler);
        handler->release();
    }
    return item;
}

} // namespace

PuzzleEditAppMenu::PuzzleEditAppMenu(Application* app, PuzzleEditState* screen,
                                     PuzzleSetDocument* document, PuzzleSizeDialog* sizeDialog)
    : m_document(document), m_screen(screen) {
    m_bar = RefPtr<AppMenuBar>::adopt(app->createMenuBar());
    // Without a bar the getters return null, the undo and redo items included.
    if (!m_bar) {
        return;
    }
    const RefPtr<AppSubMenu> file = RefPtr<AppSubMenu>::adopt(m_bar->createSubMenu());
    file->setTitle(String("File"));
    file->addItem(
        makeItem(m_bar.get(), "Resize Puzzle...", new NewPuzzleButtonHandler(sizeDialog)).get());
    file->addSeparator();
    file->addItem(
        makeItem(m_bar.get(), "Open Puzzle Set...", new LoadPuzzleHandler(m_document, m_screen))
            .get());
    file->addItem(
        makeItem(m_bar.get(), "Save Puzzle Set...", new SavePuzzleHandler(m_document)).get());
    file->addSeparator();
    file->addItem(
        makeItem(m_bar.get(), "Exit Puzzle Editor", new ExitEditorHandler(m_document, m_screen))
            .get());

    const RefPtr<AppSubMenu> edit = RefPtr<AppSubMenu>::adopt(m_bar->createSubMenu());
    edit->setTitle(String("Edit"));
    m_undo = makeItem(m_bar.get(), "Undo", nullptr);
    m_undo->setEnabled(false);
    m_redo = makeItem(m_bar.get(), "Redo", nullptr);
    m_redo->setEnabled(false);
    edit->addItem(m_undo.get());
    edit->addItem(m_redo.get());

    m_bar->addSubMenu(file.get());
}

// Defined here, where the types that the header only forward-declares are complete and the RefPtr
// members can release them.
PuzzleEditAppMenu::~PuzzleEditAppMenu() = default;
