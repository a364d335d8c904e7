#pragma once
// A preferences front end for screen tests: its dialog is a bare panel
// standing for the real one, opened and closed over the application's lists
// as the real one is, and it keeps how often it was opened and the tabs asked
// for. Made as a dialog, the panel is modal and counts as a dialog
// to the menu bars, as the real one does; otherwise it is a plain panel.

#include "app/Application.h"
#include "core/RefPtr.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "ui/BWPanel.h"

#include <string>
#include <vector>

class TabRecordingFrontEnd : public PreferencesFrontEnd {
public:
    explicit TabRecordingFrontEnd(bool asDialog = false) : m_asDialog(asDialog) {}

    class Panel : public BWPanel {
    public:
        explicit Panel(bool asDialog) : m_asDialog(asDialog) { setModal(asDialog); }
        bool isDialog() const override { return m_asDialog; }

    private:
        bool m_asDialog;
    };
    // Opens as the real dialog's life does, the panel standing for both the backdrop and the
    // panel on the application's lists.
    void openDialog(Preferences& store) override {
        ++opened;
        store.prepareEdits();
        m_panel = RefPtr<BWPanel>::adopt(new Panel(m_asDialog));
        store.beginEdits();
        Application* app = store.getApplication();
        if (app == nullptr) {
            return;
        }
        for (int layer = 0; layer < 2; ++layer) {
            app->addDrawHandler(m_panel.get());
            app->addInputHandler(m_panel.get());
        }
        app->requestRedraw();
    }
    void openDialogAtTab(Preferences& store, const String& caption) override {
        if (!isDialogOpen()) {
            openDialog(store);
        }
        tabs.push_back(caption.c_str());
        if (Application* app = store.getApplication()) {
            app->requestRedraw();
        }
    }
    bool isDialogOpen() const override { return m_panel.get() != nullptr; }
    void scheduleClose(Preferences&) override {}
    void closeDialog(Preferences& store) override {
        Application* app = store.getApplication();
        if (m_panel && app != nullptr) {
            for (int layer = 0; layer < 2; ++layer) {
                app->removeDrawHandler(m_panel.get());
                app->removeInputHandler(m_panel.get());
            }
        }
        m_panel = RefPtr<BWPanel>();
        if (app != nullptr) {
            app->requestRedraw();
        }
    }

    void releaseDialogWidgets() override { m_panel = RefPtr<BWPanel>(); }
    void addPieceSetRow(Preferences&, PrefBloopItem*) override {}
    void removeSelectedPieceSetRow(Preferences&) override {}
    int addPuzzleSet(Preferences&, const String&, bool) override { return -1; }
    const std::vector<DialogPuzzleSet>& getDialogPuzzleSets() const override { return m_sets; }
    int selectedPuzzleRow(Preferences&) override { return -1; }
    String soundPageMusicTitle(Preferences&) override { return String(); }
    void refreshMusicLabel() override {}
    void showMessage(Application*, const String&, const String&) override {}

    int opened = 0;
    std::vector<std::string> tabs;

private:
    bool m_asDialog;
    RefPtr<BWPanel> m_panel;
    std::vector<DialogPuzzleSet> m_sets;
};
