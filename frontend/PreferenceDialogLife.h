#pragma once
// The preferences dialog's life, from its opening to its close: it opens the dialog over the
// current screen (the store's edits begin, the widgets are built and their backdrop and panel
// join the application's draw and input lists), switches its tab, schedules the controller
// that applies and closes it, and takes it down again. It owns the open dialog's widgets, the
// puzzle sets the dialog lists with their rows on the "Puzzle" page, the controller, and the
// request that the main menu open the dialog at its "Bloops" tab when entered.
//
// The widgets, the controller and the rows come from the class that derives from it
// (PreferenceDialogFrontEnd in the program). The store is not owned; one instance serves the
// store it is installed in for the whole run. Main thread only.

#include "core/RefPtr.h"
#include "core/String.h"
#include "settings/PreferencesFrontEnd.h"

#include <memory>
#include <vector>

class DrawHandler;
class InputHandler;
class UpdateHandler;

// The widgets of one open dialog, as its life sees them. The life owns it until it closes.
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

class PreferenceDialogLife : public PreferencesFrontEnd {
public:
    PreferenceDialogLife();
    ~PreferenceDialogLife() override;
    PreferenceDialogLife(const PreferenceDialogLife&) = delete;
    PreferenceDialogLife& operator=(const PreferenceDialogLife&) = delete;

    // Opens the dialog on its "General" tab, without testing whether one is open: its callers
    // cannot be reached while the modal panel is up.
    void openDialog(Preferences& store) override;
    // Opens the dialog when it is closed, then selects the tab of that caption.
    void openDialogAtTab(Preferences& store, const String& caption) override;
    bool isDialogOpen() const override { return m_open; }
    // Adds the controller as update handler; it applies (when dirty) and closes the dialog on
    // the next pass of the main loop.
    void scheduleClose(Preferences& store) override;
    void closeDialog(Preferences& store) override;
    // The widgets go in their fixed order; the rows they handed out die with them.
    void releaseDialogWidgets() override;
    int addPuzzleSet(Preferences& store, const String& path, bool builtIn) override;
    // The sets of the dialog opened last; a closed dialog's rows are -1.
    const std::vector<DialogPuzzleSet>& getDialogPuzzleSets() const override {
        return m_puzzleSets;
    }

    // The open dialog's widgets, else null.
    PreferencesDialog* getDialog() const { return m_dialog.get(); }

    bool openBloopsTabPending() const { return m_openBloopsTabPending; }
    void setOpenBloopsTabPending(bool pending) { m_openBloopsTabPending = pending; }

protected:
    // The widgets and the pages, which read the store and call back into it while built;
    // null when there is nothing to build them on.
    virtual std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) = 0;
    // The one-shot handler that applies and closes the dialog; returned with one reference for
    // the caller, or null.
    virtual UpdateHandler* makeController(Preferences& store) = 0;
    // The new row's number on the "Puzzle" page, or -1 when no page took it.
    virtual int addPuzzleSetRow(Preferences& store, const String& name) = 0;

private:
    std::unique_ptr<PreferencesDialog> m_dialog;
    std::vector<DialogPuzzleSet> m_puzzleSets;
    RefPtr<UpdateHandler> m_controller;
    bool m_open = false;
    bool m_openBloopsTabPending = false;
};
