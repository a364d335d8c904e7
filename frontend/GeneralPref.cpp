#include "frontend/GeneralPref.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "frontend/MainMenuState.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "settings/Preferences.h"
#include "ui/BWCheckbox.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWRadioBox.h"
#include "ui/BWTab.h"
#include "ui/BWWindow.h"
#include "ui/RadioBoxGroup.h"

#include <vector>

namespace {

constexpr int kFirstCheeseRow = 3;

struct FrequencyRow {
    int32_t value; // key 9, in hundredths of a percent
    const char* label;
};
const FrequencyRow kFrequencies[GeneralPref::kFrequencyRows] = {
    {0, "Never (0%)"},    {25, "Very Rare (.25%)"},   {100, "Rare (1%)"},
    {500, "Common (5%)"}, {2000, "Ridiculous (20%)"},
};

// A box's handlers hear the click before it toggles: the value written is the state it takes.
class GeneralCheckboxHandler : public BWEventHandler {
public:
    GeneralCheckboxHandler(Preferences* store, int key, BWCheckbox* box)
        : m_store(store), m_key(key), m_box(box) {}
    void onClick(Application*, int) override {
        m_store->setEditedValue(m_key, m_box->isChecked() ? 0 : 1);
    }

private:
    Preferences* m_store;
    int m_key;
    BWCheckbox* m_box;
};

// The cheese icon beside a choice that makes scores cheesy shows while that choice is made and
// its page is shown.
class CheeseIconHandler : public BWEventHandler {
public:
    CheeseIconHandler(BWWindow* icon, BWCheckbox* box) : m_icon(icon), m_checkbox(box) {}
    CheeseIconHandler(BWWindow* icon, BWRadioBox* box) : m_icon(icon), m_radio(box) {}
    void onChange() override {
        const BWControl* box = m_checkbox != nullptr ? static_cast<BWControl*>(m_checkbox)
                                                     : static_cast<BWControl*>(m_radio);
        const bool checked = m_checkbox != nullptr ? m_checkbox->isChecked() : m_radio->isChecked();
        m_icon->setVisible(checked && box->isVisible());
    }

private:
    BWWindow* m_icon;
    BWCheckbox* m_checkbox = nullptr;
    BWRadioBox* m_radio = nullptr;
};

class PrefGeneralRadiobox : public BWEventHandler {
public:
    PrefGeneralRadiobox(Preferences* store, int32_t value, int key)
        : m_store(store), m_value(value), m_key(key) {}
    void onClick(Application*, int) override { m_store->setEditedValue(m_key, m_value); }
    // A radio box selects itself on the press; the value is written there too, so that the
    // edited copy never lags what the page shows.
    void onMouseDown(Application*, int) override { m_store->setEditedValue(m_key, m_value); }

private:
    Preferences* m_store;
    int32_t m_value;
    int m_key;
};

int frequencyRowOf(int32_t value) {
    for (int row = 0; row < GeneralPref::kFrequencyRows; ++row) {
        if (kFrequencies[row].value == value) {
            return row;
        }
    }
    return 0;
}

template <class T> void attach(BWControl* control, T* handler) {
    const RefPtr<BWEventHandler> held = RefPtr<BWEventHandler>::adopt(handler);
    control->addEventHandler(held.get());
}

} // namespace

GeneralPref::GeneralPref() = default;
GeneralPref::~GeneralPref() = default;

BWWindow* GeneralPref::getFrequencyIcon(int row) const {
    return row >= kFirstCheeseRow && row < kFrequencyRows
               ? m_cheeseIcons[row - kFirstCheeseRow].get()
               : nullptr;
}

void GeneralPref::build(Application* app, BWPanel*, BWTab* tab) {
    Theme* theme = app->getTheme();
    Preferences* store = app->getPreferences();
    Graphics* graphics = app->getGraphics();
    m_titleFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 20));
    m_labelFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14));
    Image* cheese = theme->getImage(kImageCheeseIcon);
    Image* emptyBox = theme->getImage(kImageCheckboxEmpty);
    Image* radio = theme->getImage(kImageRadioChecked);
    m_frequencyGroup = RefPtr<RadioBoxGroup>::adopt(new RadioBoxGroup());

    m_aimerIcon = RefPtr<BWWindow>::adopt(new BWWindow(Vector3(360, 200, 0)));
    m_aimerIcon->setImage(cheese);

    const std::vector<RefPtr<BWCheckbox>> boxes = buildCheckboxes(store, emptyBox);
    attach(m_aimerBox, new CheeseIconHandler(m_aimerIcon.get(), m_aimerBox));
    // Without an address the menu shows no gear whatever the box says.
    m_gearLinkBox->setEnabled(MainMenuState::hasGearUrl());

    const RefPtr<BWLabel> title =
        RefPtr<BWLabel>::adopt(new BWLabel(m_titleFont.get(), kYellow, "Magic Bloop Frequency"));
    title->setPosition(Vector3(445, 165, 0));

    buildFrequencyRows(store, tab, cheese, radio);

    // The icon before its box, as with the frequency rows.
    tab->addContent(m_aimerIcon.get());
    tab->addContent(m_aimerBox);
    tab->addContent(m_gongBox);
    tab->addContent(m_dangerBox);
    tab->addContent(title.get());
    tab->addContent(m_warningBox);
    tab->addContent(m_gearLinkBox);
    tab->addContent(m_alternateSoundBox);
}

std::vector<RefPtr<BWCheckbox>> GeneralPref::buildCheckboxes(Preferences* store, Image* emptyBox) {
    struct BoxRow {
        BWCheckbox** field;
        int key;
        const char* text;
        float y;
        bool checked;
    };
    const auto value = [store](int key) { return store->getValue(key); };
    // Keys 0, 2, 5 and 7 have no control anywhere in the dialog.
    const BoxRow rows[] = {
        {&m_aimerBox, kPrefAimerAlways, "Use the Aimer for all levels", 200,
         value(kPrefAimerAlways) != 0},
        {&m_warningBox, kPrefWarnCheesy, "Warn me when my score will be CHEESY", 240,
         value(kPrefWarnCheesy) != 0},
        {&m_gongBox, kPrefGongSound, "Play the GONG sound when BLOOP type is gone", 360,
         value(kPrefGongSound) != 0},
        {&m_dangerBox, kPrefDangerFlash, "DANGER sign flashes with full Danger Bar", 320,
         value(kPrefDangerFlash) != 0},
        // Without an address there is no link to show, whatever the store keeps for a build
        // that has one: the box stands clear.
        {&m_gearLinkBox, kPrefGearLink, "Show the link to BLOOP Gear", 280,
         value(kPrefGearLink) == 1 && MainMenuState::hasGearUrl()},
        {&m_alternateSoundBox, kPrefOriginalSounds, "Use original BLOOP sound", 400,
         value(kPrefOriginalSounds) == 1},
    };
    std::vector<RefPtr<BWCheckbox>> boxes;
    for (const BoxRow& row : rows) {
        const RefPtr<BWCheckbox> box = RefPtr<BWCheckbox>::adopt(new BWCheckbox(m_labelFont.get()));
        box->setPosition(Vector3(110, row.y, 0));
        box->setText(row.text);
        box->setTextOffset(Vector3(10, 8, 0));
        box->setChecked(row.checked);
        box->setSize(static_cast<float>(emptyBox->getWidth()),
                     static_cast<float>(emptyBox->getHeight()));
        attach(box.get(), new GeneralCheckboxHandler(store, row.key, box.get()));
        *row.field = box.get();
        boxes.push_back(box);
    }
    return boxes;
}

void GeneralPref::buildFrequencyRows(Preferences* store, BWTab* tab, Image* cheese, Image* radio) {
    const Color white(1, 1, 1, 1);
    for (int row = 0; row < kFrequencyRows; ++row) {
        const float y = static_cast<float>(207 + 30 * row);
        m_frequencyBoxes[row] = RefPtr<BWRadioBox>::adopt(new BWRadioBox(m_frequencyGroup.get()));
        m_frequencyBoxes[row]->setPosition(Vector3(550, y - 7, 0));
        m_frequencyBoxes[row]->setSize(static_cast<float>(radio->getWidth()),
                                       static_cast<float>(radio->getHeight()));
        m_frequencyLabels[row] =
            RefPtr<BWLabel>::adopt(new BWLabel(m_labelFont.get(), white, kFrequencies[row].label));
        m_frequencyLabels[row]->setPosition(Vector3(583, y, 0));
        m_frequencyGroup->addBox(m_frequencyBoxes[row].get());
        tab->addContent(m_frequencyLabels[row].get());
        if (row >= kFirstCheeseRow) {
            // Before its box, so that the box's notification as the tab shows decides.
            RefPtr<BWWindow>& icon = m_cheeseIcons[row - kFirstCheeseRow];
            icon = RefPtr<BWWindow>::adopt(new BWWindow(Vector3(514, y - 7, 0)));
            icon->setImage(cheese);
            attach(m_frequencyBoxes[row].get(),
                   new CheeseIconHandler(icon.get(), m_frequencyBoxes[row].get()));
            tab->addContent(icon.get());
        }
        tab->addContent(m_frequencyBoxes[row].get());
    }
    for (int row = 0; row < kFrequencyRows; ++row) {
        attach(m_frequencyBoxes[row].get(),
               new PrefGeneralRadiobox(store, kFrequencies[row].value, kPrefMagicChance));
    }
    // A value no row holds (a hand-edited file) shows "Never"; the stored value stays until a
    // box is pressed and OK.
    m_frequencyGroup->select(
        m_frequencyBoxes[frequencyRowOf(store->getValue(kPrefMagicChance))].get());
}
