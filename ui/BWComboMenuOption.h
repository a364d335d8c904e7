#pragma once

// The option cycler: one of a list of pictures, each standing for an integer
// value, between a left and a right arrow (kImageArrow, kImageArrowLit while
// highlighted). A click on the left arrow steps back, anywhere else forward,
// wrapping at both ends; the handlers hear onChange, never onClick. The anchor
// is the middle of the size, so the position is the centre. Option pictures are
// held with a reference.

#include <vector>

#include "core/RefPtr.h"
#include "graphics/Image.h"
#include "ui/BWControl.h"

class Theme;

struct ComboOption {
    RefPtr<Image> image;
    RefPtr<Image> hoverImage;
    int value = 0;
};

class BWComboMenuOption : public BWControl {
public:
    static constexpr int kZoneMiddle = 0;
    static constexpr int kZoneLeft = 1;
    static constexpr int kZoneRight = 2;

    // kImageArrow must be loaded: the arrow width is read here.
    explicit BWComboMenuOption(Theme* theme);
    ~BWComboMenuOption() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void click(Application* app, int mask) override;
    void mouseDown(Application* app, int mask) override;
    void mouseUp(Application* app, int mask) override;
    void mouseMove(Application* app, int x, int y) override;
    void draw(Application* app, Graphics* graphics) override;

    // Returns the new option's index; grows the control to fit it.
    int addOption(int value, Image* image, Image* hoverImage);
    // 0 when there are no options.
    int getSelectedValue() const;
    unsigned int getSelectedIndex() const { return m_selected; }
    // An index past the options is a fatal precondition failure.
    void setSelectedIndex(unsigned int index);
    // The first option with that value; none: nothing changes.
    void selectValue(int value);
    int getZone() const { return m_zone; }

private:
    Theme* m_theme;
    int m_state = 0;
    int m_zone = kZoneMiddle;
    std::vector<ComboOption> m_options;
    unsigned int m_selected = 0;
    int m_arrowWidth;
};
