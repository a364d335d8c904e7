/*
 * Links the preferences store to the widgets of the open dialog: requests for rows, selections and
 * titles are passed on to the page concerned, and answered with -1, null or a stored value when
 * there is no dialog. Pages already call back while the dialog is being built, so m_building
 * stands in for getDialog() until then. The row pointers kept here belong to one dialog and are
 * reset before the next is built. Opening the dialog also pauses a running game.
 */
#include "frontend/PreferenceDialogFrontEnd.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/ScreenIds.h"
#include "frontend/AppearancePrefs.h"
#include "frontend/BloopBuilderListBoxItem.h"
#include "frontend/MainMenuState.h"
#include "frontend/PreferenceController.h"
#include "frontend/PreferenceDialog.h"
#include "frontend/PuzzlePref.h"
#include "frontend/SoundPref.h"
#include "gameview/GameplayState.h"
#include "settings/Preferences.h"
#include "ui/MessageDialog.h"
#include "ui/ProgramTrace.h"
#include "ui/StringListBoxItem.h"

#include <string>

std::unique_ptr<PreferencesDialog> PreferenceDialogFrontEnd::buildDialog(Preferences& store) {
    Application* app = store.getApplication();
    if (app == nullptr) {
        return nullptr;
    }
    GameState* current = store.getCurrentState();
    if (current != nullptr && current->getId() == ScreenIds::kGame) {
        GameplayState* game = dynamic_cast<GameplayState*>(current);
        // A game that is already paused is not paused a second time.
        if (game != nullptr && !game->isPaused()) {
            game->pause();
        }
    }
    // These point at rows of the previous dialog. They are cleared before build(), because the
    // pages may fill them again during it.
    m_selectedPieceSetRow = nullptr;
    m_puzzleRows.clear();
    std::unique_ptr<PreferenceDialog> dialog(new PreferenceDialog(app, store));
    // Lets dialogOf() find the new dialog while build() runs, before the caller has received it.
    m_building = dialog.get();
    dialog->build();
    // From here on the lookup goes through getDialog(), so no pointer is left behind that could
    // outlive the dialog.
    m_building = nullptr;
    ProgramTrace::write("prefs open");
    return dialog;
}

PreferenceDialog* PreferenceDialogFrontEnd::dialogOf() const {
    if (m_building != nullptr) {
        return m_building;
    }
    // The cast needs no check because buildDialog() makes no other kind of dialog. The result is
    // null when none is open.
    return static_cast<PreferenceDialog*>(getDialog());
}

// Without a dialog the call is dropped. During build() the page object already exists, as it is
// made before any page is built.
void PreferenceDialogFrontEnd::addPieceSetRow(Preferences&, PrefBloopItem* set) {
    PreferenceDialog* dialog = dialogOf();
    if (dialog != nullptr && dialog->getAppearancePage() != nullptr) {
        dialog->getAppearancePage()->addPieceSet(set);
    }
}

void PreferenceDialogFrontEnd::removeSelectedPieceSetRow(Preferences&) {
    BloopBuilderListBoxItem* const row = m_selectedPieceSetRow;
    // Forgotten before the removal, so that nothing called during it finds the row still selected.
    // This happens even when there is no dialog to remove it from.
    m_selectedPieceSetRow = nullptr;
    PreferenceDialog* dialog = dialogOf();
    if (row != nullptr && dialog != nullptr && dialog->getAppearancePage() != nullptr) {
        dialog->getAppearancePage()->removeItem(row);
    }
}

BloopBuilderListBoxItem* PreferenceDialogFrontEnd::selectedPieceSetRow(Preferences&) const {
    // The remembered pointer counts only while there is a dialog to own the row.
    return dialogOf() != nullptr ? m_selectedPieceSetRow : nullptr;
}

// Returns the row's place in m_puzzleRows, counted from 0 at each opening: the third row added
// gives 2. The result is -1 without a dialog or page, or when the page makes no row.
int PreferenceDialogFrontEnd::addPuzzleSetRow(Preferences&, const String& name) {
    PreferenceDialog* dialog = dialogOf();
    if (dialog == nullptr || dialog->getPuzzlePage() == nullptr) {
        return -1;
    }
    StringListBoxItem* row = dialog->getPuzzlePage()->addPuzzleSet(name);
    if (row == nullptr) {
        return -1;
    }
    m_puzzleRows.push_back(row);
    return static_cast<int>(m_puzzleRows.size() - 1);
}

int PreferenceDialogFrontEnd::selectedPuzzleRow(Preferences&) {
    PreferenceDialog* dialog = dialogOf();
    if (dialog == nullptr || dialog->getPuzzlePage() == nullptr) {
        return -1;
    }
    const BWListBoxItem* selected = dialog->getPuzzlePage()->getSelectedRow();
    // Rows are matched by identity, not by name, so two sets of the same name stay distinct. With
    // nothing selected the loop does not run, and a row that was not added through
    // addPuzzleSetRow() also ends in -1.
    for (size_t i = 0; selected != nullptr && i < m_puzzleRows.size(); ++i) {
        if (m_puzzleRows[i] == selected) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An open dialog answers with the title on its sound page, which can differ from the store's until
// the edits are committed.
String PreferenceDialogFrontEnd::soundPageMusicTitle(Preferences& store) {
    PreferenceDialog* dialog = dialogOf();
    if (dialog == nullptr || dialog->getSoundPage() == nullptr) {
        return store.getMusicTitle();
    }
    return dialog->getSoundPage()->getMusicTitle();
}

void PreferenceDialogFrontEnd::refreshMusicLabel() {
    if (m_mainMenu != nullptr) {
        m_mainMenu->updateMusicLabel();
    }
}

void PreferenceDialogFrontEnd::showMessage(Application* app, const String& title,
                                           const String& text) {
    ProgramTrace::write((std::string("message ") + title.c_str()).c_str());
    MessageDialog::showMessage(app, title, text, MessageDialog::kFirstButton, nullptr, nullptr);
}

// The caller receives the reference the new object starts with and has to take it over.
UpdateHandler* PreferenceDialogFrontEnd::makeController(Preferences& store) {
    return new PreferenceController(&store);
}

// Null for a null store, for a store without a front end, and for a front end of another class.
PreferenceDialogFrontEnd* PreferenceDialogFrontEnd::of(Preferences* store) {
    return store != nullptr ? dynamic_cast<PreferenceDialogFrontEnd*>(store->getFrontEnd())
                            : nullptr;
}

// Unlike dialogOf(), this does not look at m_building, so it does not offer a dialog that is still
// being built.
PreferenceDialog* PreferenceDialogFrontEnd::openDialogOf(Preferences* store) {
    PreferenceDialogFrontEnd* const frontEnd = of(store);
    return frontEnd != nullptr ? static_cast<PreferenceDialog*>(frontEnd->getDialog()) : nullptr;
}

// Goes through the base class, so any front end can show the message; without a store or a front
// end it is dropped silently.
void PreferenceDialogFrontEnd::tell(Application* app, const String& title, const String& text) {
    Preferences* store = app->getPreferences();
    if (PreferencesFrontEnd* frontEnd = store != nullptr ? store->getFrontEnd() : nullptr) {
        frontEnd->showMessage(app, title, text);
    }
}
