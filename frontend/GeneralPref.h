#pragma once
// The "General" page of the preferences dialog: six check boxes for on/off preferences and five
// radio boxes for the chance of magic pieces, with cheese icons beside the choices that make
// scores cheesy. Every control writes the dialog's edited copy of its key; nothing counts
// before OK. The controls belong to the tab and the panel, the page keeps plain pointers to
// the boxes. Logical units.

#include "core/RefCounter.h"
#include "core/RefPtr.h"

#include <vector>

class Application;
class BWCheckbox;
class BWLabel;
class BWPanel;
class BWRadioBox;
class BWTab;
class BWWindow;
class Font;
class Image;
class Preferences;
class RadioBoxGroup;

class GeneralPref : public RefCounter {
public:
    static constexpr int kFrequencyRows = 5;

    GeneralPref();
    ~GeneralPref() override;

    // Builds the controls with the current values and gives them to the tab; the panel is not
    // used (the tab adds its contents to it).
    void build(Application* app, BWPanel* panel, BWTab* tab);

    BWCheckbox* getAimerBox() const { return m_aimerBox; }
    BWCheckbox* getWarningBox() const { return m_warningBox; }
    BWCheckbox* getGearLinkBox() const { return m_gearLinkBox; }
    BWCheckbox* getGongBox() const { return m_gongBox; }
    BWCheckbox* getDangerBox() const { return m_dangerBox; }
    BWCheckbox* getAlternateSoundBox() const { return m_alternateSoundBox; }
    // Rows 0 to 4: "Never (0%)" to "Ridiculous (20%)".
    BWRadioBox* getFrequencyBox(int row) const { return m_frequencyBoxes[row].get(); }
    BWWindow* getAimerIcon() const { return m_aimerIcon.get(); }
    // Rows 3 and 4 only; null for the others.
    BWWindow* getFrequencyIcon(int row) const;

private:
    // The steps of build. The boxes come back held, as the tab takes them only at the end.
    std::vector<RefPtr<BWCheckbox>> buildCheckboxes(Preferences* store, Image* emptyBox);
    void buildFrequencyRows(Preferences* store, BWTab* tab, Image* cheese, Image* radio);

    BWCheckbox* m_warningBox = nullptr;
    BWCheckbox* m_gearLinkBox = nullptr;
    BWCheckbox* m_aimerBox = nullptr;
    BWCheckbox* m_gongBox = nullptr;
    BWCheckbox* m_dangerBox = nullptr;
    BWCheckbox* m_alternateSoundBox = nullptr;
    RefPtr<RadioBoxGroup> m_frequencyGroup;
    RefPtr<BWRadioBox> m_frequencyBoxes[kFrequencyRows];
    RefPtr<BWLabel> m_frequencyLabels[kFrequencyRows];
    RefPtr<BWWindow> m_cheeseIcons[2];
    RefPtr<BWWindow> m_aimerIcon;
    RefPtr<Font> m_titleFont;
    RefPtr<Font> m_labelFont;
};
