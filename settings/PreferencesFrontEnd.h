#pragma once
// The seam between the settings store and the preferences dialog. The dialog,
// its pages and the controller that applies an accepted dialog belong to the
// front end, which settings/ never includes; the front end implements these two
// interfaces and the program entry installs it with Preferences::setFrontEnd.
// Until one is installed the store opens no dialog and its commit skips the
// page reads and the warning. The dialog's widgets, its rows and the main menu
// it refreshes are the front end's own: the store knows a puzzle-set row only
// by its number on the "Puzzle" page, and names no class of the front end.

#include "core/String.h"

#include <memory>

class Application;
class DrawHandler;
class InputHandler;
class PrefBloopItem;
class Preferences;
class UpdateHandler;

// The widgets of one open dialog. The store owns it until it closes; the
// destructor releases the panel, the buttons, the OK handler, the view, the
// tabs, the tab group and the pages, in that order.
class PreferencesDialog {
public:
    virtual ~PreferencesDialog() = default;

    // The backdrop, added behind the panel as draw and input handler.
    virtual DrawHandler* viewDrawHandler() = 0;
    virtual InputHandler* viewInputHandler() = 0;
    // The modal panel that holds every control.
    virtual DrawHandler* panelDrawHandler() = 0;
    virtual InputHandler* panelInputHandler() = 0;
    // Selects the tab with that caption ("General", "Bloops", "Sound",
    // "Background", "Puzzle"); another caption deselects every tab.
    virtual void selectTab(const String& caption) = 0;
};

class PreferencesFrontEnd {
public:
    virtual ~PreferencesFrontEnd() = default;

    // Builds the widgets and the five pages; the pages read the store and
    // call back into it (addPuzzleSet, setSelectedBloopSet) while built.
    virtual std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) = 0;

    // Page calls of the store.
    virtual void addPieceSetRow(Preferences& store, PrefBloopItem* set) = 0;
    // Removes the row of the selected piece set, if the page has one selected.
    virtual void removeSelectedPieceSetRow(Preferences& store) = 0;
    // The new row's number on the "Puzzle" page, or -1 when no page took it.
    virtual int addPuzzleSetRow(Preferences& store, const String& name) = 0;

    // Reads of the commit: the number of the "Puzzle" page's selected row
    // (-1 when none) and the title the "Sound" page shows.
    virtual int selectedPuzzleRow(Preferences& store) = 0;
    virtual String soundPageMusicTitle(Preferences& store) = 0;
    // Refreshes the main menu's music label (the main menu is current).
    virtual void refreshMusicLabel() = 0;
    // A message box with one "Ok" button.
    virtual void showMessage(Application* app, const String& title, const String& text) = 0;

    // The one-shot handler that applies and closes the dialog; returned with
    // one reference for the caller.
    virtual UpdateHandler* makeController(Preferences& store) = 0;
};
