#pragma once
// The widgets of one open preferences dialog: the backdrop, the modal panel holding every
// control, the tab row ("General", "Bloops", "Sound", "Background", "Puzzle") with its group,
// OK and Cancel, and the five pages. Built anew at every opening and owned by the dialog's
// life (PreferenceDialogLife) until it closes; the destructor lets them go in a fixed order
// (panel, buttons, OK handler, view, tabs, tab group, pages), the pages last, as they give up
// the loads they started. Logical 800 x 600 units; every depth of the dialog is 0 or more, so that
// it stands in front of the screen behind it. Main thread only.

#include "core/RefPtr.h"
#include "frontend/PreferenceDialogLife.h"

#include <memory>

class AppearancePrefs;
class BackgroundPrefs;
class BWButton;
class BWPanel;
class BWPreferenceTab;
class BWTabGroup;
class Font;
class GeneralPref;
class OKPreferenceHandler;
class PreferenceView;
class PuzzlePref;
class SoundPref;

class PreferenceDialog : public PreferencesDialog {
public:
    enum Tab { kGeneral, kBloops, kSound, kBackground, kPuzzle, kTabCount };

    PreferenceDialog(Application* app, Preferences& store);
    ~PreferenceDialog() override;

    // The panel, the buttons, the tabs and the pages, which read the store and call back into
    // it while they are built.
    void build();

    DrawHandler* viewDrawHandler() override;
    InputHandler* viewInputHandler() override;
    // The modal panel that holds every control.
    BWPanel* panel();
    DrawHandler* panelDrawHandler() override;
    InputHandler* panelInputHandler() override;
    void selectTab(const String& caption) override;

    PreferenceView* getView() const { return m_view.get(); }
    BWPreferenceTab* getTab(Tab tab) const { return m_tabs[tab].get(); }
    BWButton* getOkButton() const { return m_okButton.get(); }
    BWButton* getCancelButton() const { return m_cancelButton.get(); }
    AppearancePrefs* getAppearancePage() const { return m_appearance.get(); }
    GeneralPref* getGeneralPage() const { return m_general.get(); }
    SoundPref* getSoundPage() const { return m_sound.get(); }
    BackgroundPrefs* getBackgroundPage() const { return m_background.get(); }
    PuzzlePref* getPuzzlePage() const { return m_puzzle.get(); }

private:
    void buildTabs(Font* font);

    Application* m_app;
    Preferences& m_store;
    RefPtr<PreferenceView> m_view;
    RefPtr<BWPanel> m_panel;
    RefPtr<BWPreferenceTab> m_tabs[kTabCount];
    RefPtr<OKPreferenceHandler> m_okHandler;
    RefPtr<AppearancePrefs> m_appearance;
    RefPtr<GeneralPref> m_general;
    RefPtr<SoundPref> m_sound;
    RefPtr<BackgroundPrefs> m_background;
    RefPtr<PuzzlePref> m_puzzle;
    std::unique_ptr<BWTabGroup> m_tabGroup;
    RefPtr<BWButton> m_okButton;
    RefPtr<BWButton> m_cancelButton;
    RefPtr<Font> m_font;
};
