/*
 * Creates the dialog's controls in build() and connects them to small handlers that talk to the
 * store. The constructor only keeps the application and the store, so build() must run before the
 * accessors or selectTab() are of use. The order inside build() counts: the panel comes before the
 * tabs, which are tied to it, and the tabs before the pages, which are each given one. OK and
 * Cancel merely schedule the close, so the dialog is not destroyed from within its own button's
 * click.
 */
#include "frontend/PreferenceDialog.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "frontend/AppearancePrefs.h"
#include "frontend/BWPreferenceTab.h"
#include "frontend/BackgroundPrefs.h"
#include "frontend/GeneralPref.h"
#include "frontend/OKPreferenceHandler.h"
#include "frontend/PreferenceView.h"
#include "frontend/PuzzlePref.h"
#include "frontend/SoundPref.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWPanel.h"
#include "ui/BWTabGroup.h"
#include "ui/ProgramTrace.h"

#include <string>

namespace {

// The tabs stand in front of the screen behind the dialog; the picture of a tab is drawn one
// depth lower than the tab itself, which must not take it behind what the screen draws at 0.
constexpr float kTabDepth = 1.0f;
constexpr float kTabRow = 42.0f;
// Left edges 121 units apart, in the order of the Tab enum. The captions below must keep the same
// order, since both are indexed by it.
const float kTabLeft[PreferenceDialog::kTabCount] = {79, 200, 321, 442, 563};
const char* const kCaptions[PreferenceDialog::kTabCount] = {"General", "Bloops", "Sound",
                                                            "Background", "Puzzle"};

// The dialog's modal panel; the menu bars grey what would pull the screen from under it.
class PreferencePanel : public BWPanel {
public:
    bool isDialog() const override { return true; }
};

// Leaves the dirty flag alone, which is what makes the closing pass skip the commit.
class CancelPreferenceHandler : public BWEventHandler {
public:
    explicit CancelPreferenceHandler(Preferences* store) : m_store(store) {}
    void onClick(Application*, int) override { m_store->scheduleClose(); }

private:
    Preferences* m_store;
};

// "prefs tab General", ... in the timing trace, for the scripts that drive the dialog.
class TabTraceHandler : public BWEventHandler {
public:
    explicit TabTraceHandler(BWTab* tab) : m_tab(tab) {}
    void onChange() override {
        // A change that leaves the tab unselected writes nothing, so a switch is traced under the
        // new tab's name.
        if (m_tab->isSelected()) {
            ProgramTrace::write((std::string("prefs tab ") + m_tab->getLabel().c_str()).c_str());
        }
    }

private:
    // Not counted: the tab holds this handler, and a reference back would keep both alive for
    // good.
    BWTab* m_tab;
};

// Takes over the reference a new object starts with instead of adding one, which would never be
// released.
template <class T> RefPtr<T> adopt(T* object) {
    return RefPtr<T>::adopt(object);
}

} // namespace

PreferenceDialog::PreferenceDialog(Application* app, Preferences& store)
    : m_app(app), m_store(store) {}

// Left to themselves, the members would go in reverse order of declaration. Clearing them by hand
// fixes the order, so a new member with a place in it needs its own line here.
PreferenceDialog::~PreferenceDialog() {
    m_panel = nullptr;
    m_okButton = nullptr;
    m_cancelButton = nullptr;
    m_okHandler = nullptr;
    m_view = nullptr;
    for (RefPtr<BWPreferenceTab>& tab : m_tabs) {
        tab = nullptr;
    }
    m_tabGroup.reset();
    m_appearance = nullptr;
    m_general = nullptr;
    m_sound = nullptr;
    m_background = nullptr;
    m_puzzle = nullptr;
    // Written once the controls and pages have been let go; of the counted members only the font
    // is still held.
    ProgramTrace::write("prefs closed");
}

void PreferenceDialog::build() {
    Theme* theme = m_app->getTheme();
    m_font = m_store.getDialogFont();
    // The store's font comes first; this one is fetched only when the store has none.
    if (!m_font) {
        m_font = adopt(m_app->getGraphics()->getFont("VeraBd.ttf", 12));
    }

    // The Cancel button keeps this handler alive after build() returns; unlike the OK handler, it
    // has no member of its own.
    const RefPtr<BWEventHandler> cancel = adopt(new CancelPreferenceHandler(&m_store));
    m_appearance = adopt(new AppearancePrefs());
    m_sound = adopt(new SoundPref());
    m_background = adopt(new BackgroundPrefs());
    m_puzzle = adopt(new PuzzlePref());

    m_panel = adopt(new PreferencePanel());
    m_view = adopt(new PreferenceView);
    m_okButton = adopt(new BWButton(theme, m_font.get()));
    m_cancelButton = adopt(new BWButton(theme, m_font.get()));
    m_general = adopt(new GeneralPref());
    m_panel->setModal(true);

    m_okButton->setText("OK");
    m_cancelButton->setText("Cancel");
    m_okHandler = adopt(new OKPreferenceHandler(&m_store));
    m_okButton->addEventHandler(m_okHandler.get());
    // Both as wide as "Cancel".
    m_okButton->setSize(m_cancelButton->getWidth(), m_cancelButton->getHeight());
    m_okButton->setPosition(Vector3(630, 445, 0));
    m_cancelButton->setPosition(Vector3(630, 485, 0));
    m_cancelButton->addEventHandler(cancel.get());
    m_panel->addControl(m_okButton.get());
    m_panel->addControl(m_cancelButton.get());

    // Needs m_panel, and has to come before the pages, as each build() below takes its tab from
    // m_tabs.
    buildTabs(m_font.get());

    m_general->build(m_app, m_panel.get(), m_tabs[kGeneral].get());
    m_tabGroup->select(m_tabs[kGeneral].get());
    m_panel->addControl(m_tabs[kGeneral].get());
    m_appearance->build(m_app, m_panel.get(), m_tabs[kBloops].get(), m_font.get());
    m_background->build(m_app, m_panel.get(), m_tabs[kBackground].get(), m_font.get());
    m_puzzle->build(m_app, m_panel.get(), m_tabs[kPuzzle].get());
    m_sound->build(m_app, m_panel.get(), m_tabs[kSound].get());
}

// Every tab takes its size from the theme's short tab picture, so the theme must have that
// picture. The font is the one the buttons use.
void PreferenceDialog::buildTabs(Font* font) {
    m_tabGroup.reset(new BWTabGroup());
    Image* tabImage = m_app->getTheme()->getImage(kImageShortTabFront);
    for (int i = 0; i < kTabCount; ++i) {
        RefPtr<BWPreferenceTab>& tab = m_tabs[i];
        tab = adopt(new BWPreferenceTab(kCaptions[i]));
        tab->setFont(font);
        tab->setTextColour(kWhite);
        tab->setSize(static_cast<float>(tabImage->getWidth()),
                     static_cast<float>(tabImage->getHeight()));
        tab->setPanel(m_panel.get());
        // The tab's own reference keeps the handler once this local one ends with the loop pass.
        const RefPtr<BWEventHandler> trace = adopt(new TabTraceHandler(tab.get()));
        tab->addEventHandler(trace.get());
        // Index 2, "Sound", lands at 321, 42.
        m_tabGroup->addTab(tab.get(), Vector3(kTabLeft[i], kTabRow, kTabDepth));
    }
    // General is added by build() instead, after its page is built and it has been selected.
    m_panel->addControl(m_tabs[kBloops].get());
}

// This and the handler accessors below lend their pointers: the dialog keeps the reference, so
// they must not be used after it closes. They are null until build() has made the objects.
DrawHandler* PreferenceDialog::viewDrawHandler() {
    return m_view.get();
}

InputHandler* PreferenceDialog::viewInputHandler() {
    return m_view.get();
}

BWPanel* PreferenceDialog::panel() {
    return m_panel.get();
}

DrawHandler* PreferenceDialog::panelDrawHandler() {
    return m_panel.get();
}

InputHandler* PreferenceDialog::panelInputHandler() {
    return m_panel.get();
}

// Looks the tab up by its caption, so the text must be one of kCaptions. Requires build(), which
// creates the group.
void PreferenceDialog::selectTab(const String& caption) {
    m_tabGroup->selectByName(caption);
}
