#pragma once
// The front end of the settings store: it builds the preferences dialog (PreferenceDialog),
// answers the store's calls to the pages while the dialog is open, shows the store's messages
// and makes the controller that closes the dialog. The program entry installs one for the whole
// run (Preferences::setFrontEnd); the store and the application are not owned. Main thread
// only.

#include "settings/PreferencesFrontEnd.h"

class PreferenceDialog;

class PreferenceDialogFrontEnd : public PreferencesFrontEnd {
public:
    PreferenceDialogFrontEnd() = default;
    ~PreferenceDialogFrontEnd() override = default;

    // Over a running game the game is paused first: a level must not run on behind the modal
    // dialog, and the dialog's close leaves the music paused for the game to resume.
    std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) override;

    // Page calls; each does nothing while no dialog is open.
    void addPieceSetRow(Preferences& store, PrefBloopItem* set) override;
    void removePieceSetRow(Preferences& store, BloopBuilderListBoxItem* row) override;
    StringListBoxItem* addPuzzleSetRow(Preferences& store, const String& name) override;
    StringListBoxItem* selectedPuzzleRow(Preferences& store) override;
    String soundPageMusicTitle(Preferences& store) override;
    void refreshMusicLabel(MainMenuState* mainMenu) override;
    // "message TITLE" in the timing trace too.
    void showMessage(Application* app, const String& title, const String& text) override;
    UpdateHandler* makeController(Preferences& store) override;

    // A page's message box, through the store's front end (none shown without one).
    static void tell(Application* app, const String& title, const String& text);

private:
    // The dialog being built, or the store's open one.
    PreferenceDialog* dialogOf(Preferences& store) const;

    PreferenceDialog* m_building = nullptr;
};
