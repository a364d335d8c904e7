#pragma once
// A preferences front end for screen tests: its dialog is a bare panel
// standing for the real one, and it keeps how often it was opened and the
// tabs asked for. Made as a dialog, the panel is modal and counts as a dialog
// to the menu bars, as the real one does; otherwise it is a plain panel.

#include "core/RefPtr.h"
#include "settings/Preferences.h"
#include "settings/PreferencesFrontEnd.h"
#include "ui/BWPanel.h"

#include <memory>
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
    class Dialog : public PreferencesDialog {
    public:
        Dialog(TabRecordingFrontEnd* owner, bool asDialog)
            : m_owner(owner), m_panel(RefPtr<BWPanel>::adopt(new Panel(asDialog))) {}
        DrawHandler* viewDrawHandler() override { return m_panel.get(); }
        InputHandler* viewInputHandler() override { return m_panel.get(); }
        BWPanel* panel() { return m_panel.get(); }
        DrawHandler* panelDrawHandler() override { return m_panel.get(); }
        InputHandler* panelInputHandler() override { return m_panel.get(); }
        void selectTab(const String& caption) override { m_owner->tabs.push_back(caption.c_str()); }

    private:
        TabRecordingFrontEnd* m_owner;
        RefPtr<BWPanel> m_panel;
    };

    std::unique_ptr<PreferencesDialog> buildDialog(Preferences&) override {
        ++opened;
        return std::make_unique<Dialog>(this, m_asDialog);
    }
    void addPieceSetRow(Preferences&, PrefBloopItem*) override {}
    void removeSelectedPieceSetRow(Preferences&) override {}
    int addPuzzleSetRow(Preferences&, const String&) override { return -1; }
    int selectedPuzzleRow(Preferences&) override { return -1; }
    String soundPageMusicTitle(Preferences&) override { return String(); }
    void refreshMusicLabel() override {}
    void showMessage(Application*, const String&, const String&) override {}
    UpdateHandler* makeController(Preferences&) override { return nullptr; }

    int opened = 0;
    std::vector<std::string> tabs;

private:
    bool m_asDialog;
};
