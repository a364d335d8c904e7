// The slider: press, drag and arrows, and the knob's travel.

#include <gtest/gtest.h>

#include "assets/ThemeSlots.h"
#include "tests/support/UiHarness.h"
#include "ui/BWPanel.h"
#include "ui/BWSlider.h"
#include "ui/BWSliderArrow.h"

namespace {

using Log = std::vector<std::string>;

struct SliderFixture : ::testing::Test {
    void SetUp() override {
        panel = RefPtr<BWPanel>::adopt(new BWPanel());
        ui.app()->addDrawHandler(panel.get());
        ui.app()->addInputHandler(panel.get());
        slider = RefPtr<BWSlider>::adopt(new BWSlider(ui.app(), Vector3(300, 200, 0), 200, 13));
        slider->addEventHandler(RefPtr<EventLog>::adopt(new EventLog(log)).get());
        panel->addControl(slider.get());
        panel->addControl(slider->getLeftArrow());
        panel->addControl(slider->getRightArrow());
    }
    UiApp ui;
    Log log;
    RefPtr<BWPanel> panel;
    RefPtr<BWSlider> slider;
};

TEST_F(SliderFixture, APressPutsTheKnobUnderThePointerAndADragFollows) {
    EXPECT_FLOAT_EQ(slider->getTrackLength(), 182);
    EXPECT_FLOAT_EQ(slider->getRightArrow()->getPosition().x, 503);
    EXPECT_FLOAT_EQ(slider->getLeftArrow()->getPosition().x, 287);
    ui.move(391, 205);
    ui.press(1);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(log, (Log{"enter", "down:1", "change"}));
    ui.move(700, 205, 400, 0); // far right, off the slider: the drag goes on
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    ui.move(100, 205, -600, 0);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);
    ui.release(1);
    ui.move(400, 300, 100, 0); // the drag has ended
    EXPECT_FLOAT_EQ(slider->getValue(), 0.0f);

    ui.move(495, 205); // past T: exactly 1
    ui.press(1);
    ui.release(1);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    ui.drawFrame();
    const std::vector<DrawCall> knob = ui.graphics()->of(ui.theme()->getImage(kImageScrollBall));
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_FLOAT_EQ(knob[0].x, 300 + 182);
    EXPECT_FLOAT_EQ(knob[0].y, 195);
}

TEST_F(SliderFixture, ArrowsStepOneUnitAndTheValueTrails) {
    ui.move(290, 205); // the left arrow, knob at 0
    ui.press(1);
    ui.release(1);
    EXPECT_FLOAT_EQ(slider->getKnobX(), -1);
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    ui.press(1);
    ui.release(1);
    EXPECT_FLOAT_EQ(slider->getKnobX(), -1); // past the end: nothing more

    slider->setValue(0.5f);
    ui.move(505, 205); // the right arrow
    ui.press(1);
    EXPECT_FLOAT_EQ(slider->getKnobX(), 92);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    ui.press(3); // steps once more, but must not double the repeat
    EXPECT_FLOAT_EQ(slider->getKnobX(), 93);
    const struct {
        uint32_t advance;
        float knob;
    } frames[] = {{16, 94}, {484, 94}, {16, 95}};
    for (const auto& f : frames) {
        ui.advance(f.advance);
        EXPECT_FLOAT_EQ(slider->getKnobX(), f.knob) << f.advance;
    }
    ui.release(3); // any release on the arrow ends the repeat
    ui.advance(16);
    EXPECT_FLOAT_EQ(slider->getKnobX(), 95);
    ui.release(1);
}

TEST_F(SliderFixture, ASliderTornDownMidDragAndMidHold) {
    ui.move(505, 205);
    ui.press(1); // hold the right arrow
    ui.move(391, 205);
    ui.press(3); // and drag the track
    panel->removeControl(slider->getLeftArrow());
    panel->removeControl(slider->getRightArrow());
    panel->removeControl(slider.get());
    slider = nullptr;
    ui.move(420, 205, 29, 0);
    ui.advance(16);
    ui.release(1);
    ui.release(3);
    ui.advance(16);
    SUCCEED();
}

} // namespace
