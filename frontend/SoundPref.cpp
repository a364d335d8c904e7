/*
 * Builds the two volume rows and the music chooser, whose small handlers carry each change to the
 * store's edited values; volumes and the music switch also go straight to the player. The music
 * label is shared: ChooseMusicEvent writes it through the page, and TestMusicEvent reads it back
 * to know what to play. The handlers hold plain pointers to controls, page and application, which
 * must outlive them. The player may be null: edits are then still kept and only the sound is
 * skipped.
 */
#include "frontend/SoundPref.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "settings/Preferences.h"
#include "sound/SoundPlayer.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImageFrame.h"
#include "ui/BWLabel.h"
#include "ui/BWPanel.h"
#include "ui/BWRadioBox.h"
#include "ui/BWSlider.h"
#include "ui/BWSliderArrow.h"
#include "ui/BWTab.h"
#include "ui/NineSliceFrame.h"
#include "ui/RadioBoxGroup.h"

#include <string>

namespace {

// Must stay the position of "Music" in kVolumeRows, or the handlers would write one row's change
// under the other row's key.
constexpr int kRowMusic = 0;
const char kRandom[] = "Random";

String percentText(int32_t percent) {
    return String((std::to_string(percent) + "%").c_str());
}

class SoundTabSliderEventHandler : public BWEventHandler {
public:
    SoundTabSliderEventHandler(BWSlider* slider, BWLabel* label, Application* app, int row)
        : m_slider(slider), m_label(label), m_app(app), m_row(row) {}
    void onChange() override {
        // The label and the store get the same whole percent, so the number shown is the one
        // stored.
        const float value = m_slider->getValue();
        const int32_t percent = SoundPref::percentOf(value);
        m_label->setText(percentText(percent));
        Preferences* store = m_app->getPreferences();
        SoundPlayer* sound = m_app->getSoundPlayer();
        // The player hears the slider itself, so what plays while dragging can differ from the
        // stored percent by less than one.
        if (m_row == kRowMusic) {
            store->setEditedValue(kPrefMusicVolume, percent);
            if (sound != nullptr) {
                sound->setMusicVolume(value);
            }
        } else {
            store->setEditedValue(kPrefEffectsVolume, percent);
            if (sound != nullptr) {
                sound->setEffectsVolume(value);
            }
        }
    }

private:
    BWSlider* m_slider;
    BWLabel* m_label;
    Application* m_app;
    int m_row;
};

// Every press counts, also on the box already chosen: the box selects itself after its handlers.
class SoundTabCheckBoxEvent : public BWEventHandler {
public:
    SoundTabCheckBoxEvent(Application* app, int row, bool on) : m_app(app), m_row(row), m_on(on) {}
    void onMouseDown(Application*, int) override {
        // The answer was fixed when the handler was made, one for each box: asking the group here
        // would still give the box chosen before this press.
        Preferences* store = m_app->getPreferences();
        if (m_row == kRowMusic) {
            store->setEditedValue(kPrefMusicOn, m_on ? 1 : 0);
            if (SoundPlayer* sound = m_app->getSoundPlayer()) {
                sound->setMusicEnabled(m_on);
            }
        } else {
            // Effects are heard switched only after OK.
            store->setEditedValue(kPrefEffectsOn, m_on ? 1 : 0);
        }
    }

private:
    Application* m_app;
    int m_row;
    bool m_on;
};

class ChooseMusicEvent : public BWEventHandler {
public:
    explicit ChooseMusicEvent(SoundPref* page) : m_page(page) {}
    void onMouseDown(Application* app, int) override {
        Preferences* store = app->getPreferences();
        // The store moves on first, so that the title read after it is the new choice's.
        store->nextMusicChoice();
        m_page->setMusicTitle(store->getMusicTitle());
        app->requestRedraw();
    }

private:
    SoundPref* m_page;
};

// Plays the chosen track once; "Random" draws one of the tracks afresh at every press.
class TestMusicEvent : public BWEventHandler {
public:
    explicit TestMusicEvent(BWLabel* label) : m_label(label) {}
    void onMouseDown(Application* app, int) override {
        Preferences* store = app->getPreferences();
        SoundPlayer* sound = app->getSoundPlayer();
        if (sound == nullptr) {
            return;
        }
        // The label's text stands for the choice, since it is set from the store's title. "Random"
        // names no single track, so its path is drawn instead of looked up.
        const String title = m_label->getText();
        const String path =
            title == String(kRandom) ? store->randomMusicPath() : store->musicPathForTitle(title);
        // With an empty path the player is not called, and whatever it is playing goes on.
        if (!path.empty()) {
            sound->playMusic(path, false);
        }
    }

private:
    BWLabel* m_label;
};

class StopMusicEvent : public BWEventHandler {
public:
    void onMouseDown(Application* app, int) override {
        if (SoundPlayer* sound = app->getSoundPlayer()) {
            sound->stopMusic();
        }
    }
};

// A tab group tells every tab it deselects, so choosing another tab (or opening the dialog at
// one) stops a test track.
class ChangeTabAndStopMusicEvent : public BWEventHandler {
public:
    ChangeTabAndStopMusicEvent(BWTab* tab, Application* app) : m_tab(tab), m_app(app) {}
    void onChange() override {
        // The change also comes when this tab gains the selection; only losing it stops the music.
        if (m_tab->isSelected()) {
            return;
        }
        if (SoundPlayer* sound = m_app->getSoundPlayer()) {
            sound->stopMusic();
        }
    }

private:
    // Not counted: the tab keeps this handler, and a counted pointer back would keep both alive
    // for good.
    BWTab* m_tab;
    Application* m_app;
};

// Takes over the reference a new handler starts with and drops it on return, which leaves the
// control's own; callers can pass a fresh object and forget it.
void attach(BWControl* control, BWEventHandler* handler) {
    const RefPtr<BWEventHandler> held = RefPtr<BWEventHandler>::adopt(handler);
    control->addEventHandler(held.get());
}

// The two rows of the page, music first.
struct VolumeRow {
    const char* title;
    int onKey;
    int volumeKey;
};
// The index is also the row number the handlers get and the number of 200 unit steps the row
// stands further down.
const VolumeRow kVolumeRows[SoundPref::kRows] = {
    {"Music", kPrefMusicOn, kPrefMusicVolume},
    {"Sound Effects", kPrefEffectsOn, kPrefEffectsVolume}};

// Puts the control on the tab and returns a plain pointer, good for as long as something holds the
// control.
template <class T> T* keep(BWTab* tab, const RefPtr<T>& control) {
    tab->addContent(control.get());
    return control.get();
}

} // namespace

SoundPref::SoundPref() = default;
SoundPref::~SoundPref() = default;

// Truncates after a small lift: 0.53 comes to 52.999997 + 0.001 = 53.000997, so 53. A slider left
// between two percents still goes down, 0.537 giving 53, and 1.0 gives 100. A whole percent set on
// the slider as a float thus comes back unchanged.
int32_t SoundPref::percentOf(float value) {
    // float(i / 100.0) times 100 lands just below i for many i (0.53 gives 52.99999...):
    // showing the tab, which tells the slider's handler its value, would lower those by one.
    return static_cast<int32_t>(100.0 * static_cast<double>(value) + 0.001);
}

String SoundPref::getMusicTitle() const {
    return m_musicLabel ? m_musicLabel->getText() : String();
}

void SoundPref::setMusicTitle(const String& title) {
    // Before build there is no label and the title is dropped; build reads the current one from
    // the store.
    if (m_musicLabel) {
        m_musicLabel->setText(title);
    }
}

void SoundPref::build(Application* app, BWPanel* panel, BWTab* tab) {
    Image* radio = app->getTheme()->getImage(kImageRadioChecked);
    Graphics* graphics = app->getGraphics();
    // The fonts come first, since both builders below make their labels with them.
    m_titleFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 20));
    m_smallFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 13));
    m_musicIndex = 0;
    for (int i = 0; i < kRows; ++i) {
        buildVolumeRow(app, tab, i, radio);
    }
    buildMusicChooser(app, tab);
    panel->addControl(tab);
}

// The radio picture must not be null, as its size becomes the boxes' size. Row 0 has its base y at
// 165 and row 1 at 365, which leaves room between them for the music chooser, placed at 270 and
// 280.
void SoundPref::buildVolumeRow(Application* app, BWTab* tab, int i, Image* radio) {
    Preferences* store = app->getPreferences();
    Graphics* graphics = app->getGraphics();
    const float boxWidth = static_cast<float>(radio->getWidth());
    const float boxHeight = static_cast<float>(radio->getHeight());
    const Color white(1, 1, 1, 1);
    const Color yellow(1, 1, 0, 1);
    const float y = static_cast<float>(165 + 200 * i);
    const RefPtr<BWSlider> slider =
        RefPtr<BWSlider>::adopt(new BWSlider(app, Vector3(300, y + 35, 0), 200, 13));
    // A reference to the member, so that the group made next is held by the page beyond this call.
    RefPtr<RadioBoxGroup>& group = i == kRowMusic ? m_musicGroup : m_effectsGroup;
    group = RefPtr<RadioBoxGroup>::adopt(new RadioBoxGroup());
    const RefPtr<BWRadioBox> on = RefPtr<BWRadioBox>::adopt(new BWRadioBox(group.get()));
    const RefPtr<BWRadioBox> off = RefPtr<BWRadioBox>::adopt(new BWRadioBox(group.get()));
    attach(on.get(), new SoundTabCheckBoxEvent(app, i, true));
    attach(off.get(), new SoundTabCheckBoxEvent(app, i, false));
    group->addBox(on.get());
    group->addBox(off.get());

    const int32_t volume = store->getValue(kVolumeRows[i].volumeKey);
    // Divided in floating point: 70 gives 0.7, where whole-number division would give 0. The
    // slider's handler is attached only further down, so setting the stored value here does not
    // pass through it as an edit.
    slider->setValue(static_cast<float>(volume / 100.0));
    // Only a stored 1 means on; any other value picks the "Off" box.
    group->select(store->getValue(kVolumeRows[i].onKey) == 1 ? on.get() : off.get());

    const RefPtr<BWLabel> onLabel =
        RefPtr<BWLabel>::adopt(new BWLabel(m_smallFont.get(), white, "On"));
    const RefPtr<BWLabel> offLabel =
        RefPtr<BWLabel>::adopt(new BWLabel(m_smallFont.get(), white, "Off"));
    const RefPtr<BWLabel> title =
        RefPtr<BWLabel>::adopt(new BWLabel(m_titleFont.get(), yellow, kVolumeRows[i].title));
    const RefPtr<BWLabel> percent =
        RefPtr<BWLabel>::adopt(new BWLabel(m_titleFont.get(), white, percentText(volume)));

    m_sliderHandler = RefPtr<BWEventHandler>::adopt(
        new SoundTabSliderEventHandler(slider.get(), percent.get(), app, i));
    slider->addEventHandler(m_sliderHandler.get());

    on->setPosition(Vector3(150, y + 30, 0));
    off->setPosition(Vector3(200, y + 30, 0));
    on->setSize(boxWidth, boxHeight);
    off->setSize(boxWidth, boxHeight);
    onLabel->setPosition(Vector3(150, y, 0));
    offLabel->setPosition(Vector3(200, y, 0));
    // The title's width is known only from the finished label: on an 800 wide screen a title 60
    // wide starts at 400 - 30 = 370.
    const float centre = static_cast<float>(graphics->getLogicalWidth() / 2);
    title->setPosition(
        Vector3(centre - 0.5f * title->getWidth(), static_cast<float>(150 + 200 * i), 0));
    percent->setPosition(Vector3(550, y + 35, 0));

    m_sliders[i] = keep(tab, slider);
    // The slider's arrows are controls of their own and have to join the tab beside it.
    tab->addContent(slider->getLeftArrow());
    tab->addContent(slider->getRightArrow());
    keep(tab, onLabel);
    keep(tab, offLabel);
    keep(tab, on);
    m_offBoxes[i] = keep(tab, off);
    keep(tab, title);
    m_percentLabels[i] = keep(tab, percent);
}

// The title inside the frame is itself the control that changes the track; the buttons only play
// and stop it.
void SoundPref::buildMusicChooser(Application* app, BWTab* tab) {
    Theme* theme = app->getTheme();
    Preferences* store = app->getPreferences();
    const Color white(1, 1, 1, 1);
    NineSliceFrame frame;
    frame.set(theme->getImage(kImageScoreBoxCorner), theme->getImage(kImageScoreBoxTopEdge),
              theme->getImage(kImageScoreBoxSideEdge), theme->getImage(kImageScoreBoxMiddle));
    const RefPtr<BWImageFrame> chooserFrame =
        RefPtr<BWImageFrame>::adopt(new BWImageFrame(frame, Rect(150, 280, 475, 300)));
    const RefPtr<BWButton> test = RefPtr<BWButton>::adopt(new BWButton(theme, m_smallFont.get()));
    test->setText("Test Music");
    test->setPosition(Vector3(500, 270, 0));
    const RefPtr<BWButton> stop = RefPtr<BWButton>::adopt(new BWButton(theme, m_smallFont.get()));
    stop->setText("Stop");
    stop->setPosition(Vector3(630, 270, 0));
    const RefPtr<BWLabel> music =
        RefPtr<BWLabel>::adopt(new BWLabel(m_titleFont.get(), white, store->getMusicTitle()));
    music->setPosition(Vector3(150, 280, 0));

    attach(test.get(), new TestMusicEvent(music.get()));
    attach(stop.get(), new StopMusicEvent());
    attach(music.get(), new ChooseMusicEvent(this));
    attach(tab, new ChangeTabAndStopMusicEvent(tab, app));

    m_testButton = keep(tab, test);
    m_stopButton = keep(tab, stop);
    keep(tab, chooserFrame);
    keep(tab, music);
    m_musicLabel = music;
}
