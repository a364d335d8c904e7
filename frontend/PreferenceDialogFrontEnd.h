#pragma once
// The front end of the settings store: the preferences dialog's life (PreferenceDialogLife)
// over the dialog it builds (PreferenceDialog); it answers the store's calls to the pages
// while the dialog is open, shows the store's messages and makes the controller that closes
// the dialog. It keeps what the store must not name: the open dialog's piece-set and
// puzzle-set rows, and the main menu whose music label and gear link an accepted dialog
// refreshes. The program entry installs one for the whole run (Preferences::setFrontEnd); the
// store, the application and the main menu are not owned. Main thread only.

#include "frontend/PreferenceDialogLife.h"

#include <vector>

class BloopBuilderListBoxItem;
class MainMenuState;
class PreferenceDialog;
class StringListBoxItem;

class PreferenceDialogFrontEnd : public PreferenceDialogLife {
public:
    PreferenceDialogFrontEnd() = default;
    ~PreferenceDialogFrontEnd() override = default;

    // Page calls; each does nothing while no dialog is open.
    void addPieceSetRow(Preferences& store, PrefBloopItem* set) override;
    void removeSelectedPieceSetRow(Preferences& store) override;
    int selectedPuzzleRow(Preferences& store) override;
    String soundPageMusicTitle(Preferences& store) override;
    void refreshMusicLabel() override;
    // "message TITLE" in the timing trace too.
    void showMessage(Application* app, const String& title, const String& text) override;

    // A page's message box, through the store's front end (none shown without one).
    static void tell(Application* app, const String& title, const String& text);
    // The store's front end when it is this kind, else null.
    static PreferenceDialogFrontEnd* of(Preferences* store);
    // The dialog open over that front end, else null.
    static PreferenceDialog* openDialogOf(Preferences* store);

    // The row of the selected piece set on the "Bloops" page; null while no dialog is open.
    void setSelectedPieceSetRow(BloopBuilderListBoxItem* row) { m_selectedPieceSetRow = row; }
    BloopBuilderListBoxItem* selectedPieceSetRow(Preferences& store) const;

    // The main menu, set while one exists (it registers itself as it is made and entered).
    void setMainMenu(MainMenuState* mainMenu) { m_mainMenu = mainMenu; }
    MainMenuState* getMainMenu() const { return m_mainMenu; }

protected:
    // Over a running game the game is paused first: a level must not run on behind the modal
    // dialog, and the dialog's close leaves the music paused for the game to resume.
    std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) override;
    UpdateHandler* makeController(Preferences& store) override;
    // Rows are numbered in the order they were added to this dialog.
    int addPuzzleSetRow(Preferences& store, const String& name) override;

private:
    // The dialog being built, or the open one.
    PreferenceDialog* dialogOf() const;

    PreferenceDialog* m_building = nullptr;
    // Of the dialog last built; a closed dialog's rows are never read.
    BloopBuilderListBoxItem* m_selectedPieceSetRow = nullptr;
    std::vector<StringListBoxItem*> m_puzzleRows;
    MainMenuState* m_mainMenu = nullptr;
};
