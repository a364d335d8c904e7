#pragma once
// The "Sound" page of the preferences dialog: for the music and for the effects an On/Off pair
// and a volume slider with its percent, and below the music row the music chooser (its title,
// which steps through the choices when clicked, "Test Music" and "Stop"). It writes keys 10 to
// 13 of the dialog's edited copy; the sliders and the music switch are heard at once, and the
// music choice changes in the store directly. Leaving the tab stops the music. The controls
// belong to the tab and the panel. Logical units.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"

#include <cstdint>

class Application;
class BWButton;
class BWLabel;
class BWPanel;
class BWRadioBox;
class BWSlider;
class BWTab;
class BWEventHandler;
class Font;
class Image;
class RadioBoxGroup;

class SoundPref : public virtual RefCounter {
public:
    static constexpr int kRows = 2; // 0 music, 1 effects

    SoundPref();
    ~SoundPref() override;

    // Builds the controls with the current values, gives them to the tab and adds the tab to
    // the panel.
    void build(Application* app, BWPanel* panel, BWTab* tab);

    // The music title shown, which an accepted dialog keeps.
    String getMusicTitle() const;
    void setMusicTitle(const String& title);

    BWSlider* getSlider(int row) const { return m_sliders[row]; }
    BWLabel* getPercentLabel(int row) const { return m_percentLabels[row]; }
    BWRadioBox* getOffBox(int row) const { return m_offBoxes[row]; }
    BWLabel* getMusicLabel() const { return m_musicLabel.get(); }
    BWButton* getTestButton() const { return m_testButton; }
    BWButton* getStopButton() const { return m_stopButton; }

    // The percent a slider position stands for: 100 x value truncated, with a margin far below
    // one step of the slider so that a value set from a stored percent gives that percent back.
    static int32_t percentOf(float value);

private:
    // The steps of build: a row of switch and slider for each of music and effects, then the
    // music's chooser.
    void buildVolumeRow(Application* app, BWTab* tab, int row, Image* radio);
    void buildMusicChooser(Application* app, BWTab* tab);

    RefPtr<RadioBoxGroup> m_musicGroup;
    RefPtr<RadioBoxGroup> m_effectsGroup;
    RefPtr<BWEventHandler> m_sliderHandler;
    RefPtr<Font> m_titleFont;
    RefPtr<Font> m_smallFont;
    int32_t m_musicIndex = 0;
    RefPtr<BWLabel> m_musicLabel;
    // Held by the tab and the panel.
    BWSlider* m_sliders[kRows] = {nullptr, nullptr};
    BWLabel* m_percentLabels[kRows] = {nullptr, nullptr};
    BWRadioBox* m_offBoxes[kRows] = {nullptr, nullptr};
    BWButton* m_testButton = nullptr;
    BWButton* m_stopButton = nullptr;
};
