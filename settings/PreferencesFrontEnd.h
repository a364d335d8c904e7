#pragma once
// The seam between the settings store and the preferences dialog. The dialog and its life
// from opening to close, its pages and the controller that applies an accepted dialog belong
// to the front end, which settings/ never includes; the front end implements this interface
// and the program entry installs it with Preferences::setFrontEnd. The store hands its dialog
// calls on to it; until one is installed the store opens no dialog and its commit skips the
// page reads and the warning. The dialog's widgets, its rows and the main menu it refreshes are
// the front end's own: the store knows a puzzle-set row only by its number on the "Puzzle"
// page, and names no class of the front end.

#include "core/RefPtr.h"
#include "core/String.h"
#include "settings/PuzzleSetInfo.h"

#include <vector>

class Application;
class PrefBloopItem;
class Preferences;

// A puzzle set as the open dialog lists it.
struct DialogPuzzleSet {
    RefPtr<PuzzleSetInfo> entry;
    int row; // on the "Puzzle" page, -1 for none
};

class PreferencesFrontEnd {
public:
    virtual ~PreferencesFrontEnd() = default;

    // The dialog's life, as Preferences::openDialog and its kin describe it.
    virtual void openDialog(Preferences& store) = 0;
    virtual void openDialogAtTab(Preferences& store, const String& caption) = 0;
    virtual bool isDialogOpen() const = 0;
    virtual void scheduleClose(Preferences& store) = 0;
    virtual void closeDialog(Preferences& store) = 0;
    // The store is going: the open dialog's widgets go first, while the lists they show still
    // exist. The front end outlives the store it is installed in.
    virtual void releaseDialogWidgets() = 0;

    // Page calls of the store.
    virtual void addPieceSetRow(Preferences& store, PrefBloopItem* set) = 0;
    // Removes the row of the selected piece set, if the page has one selected.
    virtual void removeSelectedPieceSetRow(Preferences& store) = 0;
    // Lists a new entry for the set in the open dialog and adds its row to the "Puzzle" page;
    // the row's number there, or -1 when no page took it.
    virtual int addPuzzleSet(Preferences& store, const String& path, bool builtIn) = 0;

    // Reads of the commit: the sets the dialog listed, in the order they were added; the number
    // of the "Puzzle" page's selected row (-1 when none) and the title the "Sound" page shows.
    virtual const std::vector<DialogPuzzleSet>& getDialogPuzzleSets() const = 0;
    virtual int selectedPuzzleRow(Preferences& store) = 0;
    virtual String soundPageMusicTitle(Preferences& store) = 0;
    // Refreshes the main menu's music label (the main menu is current).
    virtual void refreshMusicLabel() = 0;
    // A message box with one "Ok" button.
    virtual void showMessage(Application* app, const String& title, const String& text) = 0;
};
