/*
 * Puts a built dialog's four handlers on the application's lists, and takes the same four off
 * again before the widgets are destroyed. The set list is emptied before the build and not after
 * it, since the pages call addPuzzleSet from inside the build. A closed dialog's sets stay listed,
 * without rows, until the next opening.
 */
#include "frontend/PreferenceDialogLife.h"

#include "app/Application.h"
#include "app/UpdateHandler.h"
#include "settings/Preferences.h"

PreferenceDialogLife::PreferenceDialogLife() = default;

PreferenceDialogLife::~PreferenceDialogLife() {
    releaseDialogWidgets();
}

void PreferenceDialogLife::openDialog(Preferences& store) {
    // Set before the build, so that a page asking isDialogOpen while it is being made already gets
    // true; a build that returns null puts it back.
    m_open = true;
    m_puzzleSets.clear();
    store.prepareEdits();
    m_dialog = buildDialog(store);
    store.beginEdits();
    if (!m_dialog) {
        m_open = false;
        return;
    }
    if (Application* app = store.getApplication()) {
        app->addDrawHandler(m_dialog->viewDrawHandler());
        app->addInputHandler(m_dialog->viewInputHandler());
        app->addDrawHandler(m_dialog->panelDrawHandler());
        app->addInputHandler(m_dialog->panelInputHandler());
        app->requestRedraw();
    }
}

void PreferenceDialogLife::openDialogAtTab(Preferences& store, const String& caption) {
    if (!m_open) {
        openDialog(store);
    }
    if (!m_dialog) {
        return;
    }
    m_dialog->selectTab(caption);
    if (Application* app = store.getApplication()) {
        app->requestRedraw();
    }
}

void PreferenceDialogLife::scheduleClose(Preferences& store) {
    // Made at the first request and kept for later ones; after a null result the next request
    // tries again.
    if (!m_controller) {
        m_controller = RefPtr<UpdateHandler>::adopt(makeController(store));
    }
    Application* app = store.getApplication();
    if (m_controller && app != nullptr) {
        app->addUpdateHandler(m_controller.get());
    }
}

void PreferenceDialogLife::closeDialog(Preferences& store) {
    m_open = false;
    Application* app = store.getApplication();
    if (m_dialog && app != nullptr) {
        app->removeDrawHandler(m_dialog->viewDrawHandler());
        app->removeInputHandler(m_dialog->viewInputHandler());
        app->removeDrawHandler(m_dialog->panelDrawHandler());
        app->removeInputHandler(m_dialog->panelInputHandler());
    }
    releaseDialogWidgets();
    if (app != nullptr) {
        app->requestRedraw();
    }
}

void PreferenceDialogLife::releaseDialogWidgets() {
    // Moved out first, so getDialog gives null while the widgets' destructors run.
    std::unique_ptr<PreferencesDialog> dialog = std::move(m_dialog);
    for (DialogPuzzleSet& set : m_puzzleSets) {
        set.row = -1;
    }
    dialog.reset();
}

int PreferenceDialogLife::addPuzzleSet(Preferences& store, const String& path, bool builtIn) {
    const RefPtr<PuzzleSetInfo> entry =
        RefPtr<PuzzleSetInfo>::adopt(new PuzzleSetInfo(path, builtIn));
    m_puzzleSets.push_back(DialogPuzzleSet{entry, -1});
    // An index, not a reference, since another push_back while the row is made could move the
    // elements. If no page takes the row, the entry stays listed with -1.
    const size_t index = m_puzzleSets.size() - 1;
    const int row = addPuzzleSetRow(store, Preferences::puzzleBaseName(path));
    m_puzzleSets[index].row = row;
    if (Application* app = store.getApplication()) {
        app->requestRedraw();
    }
    return row;
}
