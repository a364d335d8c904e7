/*
 * Steps through a list of pictures by clicks whose direction depends on where the pointer is.
 * mouseMove sorts the position into a zone, and click acts on that stored zone because it does not
 * use a position of its own. The pointer state and the zone together decide which part draw
 * highlights. m_selected is an index into m_options and is kept below its size once there are
 * options.
 */
#include "ui/BWComboMenuOption.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Precondition.h"
#include "graphics/Graphics.h"

namespace {} // namespace

BWComboMenuOption::BWComboMenuOption(Theme* theme)
    : m_theme(theme), m_arrowWidth(theme->getImage(kImageArrow)->getWidth()) {}

void BWComboMenuOption::mouseEnter(Application* app) {
    BWControl::mouseEnter(app);
    m_state = 1;
    app->requestRedraw();
}

void BWComboMenuOption::mouseLeave(Application* app) {
    BWControl::mouseLeave(app);
    // The zone stays as it was; draw highlights only in state 1, so nothing remains lit.
    m_state = 0;
    app->requestRedraw();
}

void BWComboMenuOption::mouseDown(Application* app, int mask) {
    BWControl::mouseDown(app, mask);
    m_state = 2;
    app->requestRedraw();
}

void BWComboMenuOption::mouseUp(Application* app, int mask) {
    BWControl::mouseUp(app, mask);
    m_state = 1;
    app->requestRedraw();
}

void BWComboMenuOption::mouseMove(Application* app, int x, int) {
    int zone = kZoneMiddle;
    // With width 100 and arrows of 20, x below 20 is left, 20 to 80 middle and above 80 right.
    if (x < m_arrowWidth) {
        zone = kZoneLeft;
    } else if (static_cast<float>(x) > getWidth() - static_cast<float>(m_arrowWidth)) {
        zone = kZoneRight;
    }
    if (zone != m_zone) {
        m_zone = zone;
        app->requestRedraw();
    }
}

void BWComboMenuOption::click(Application* app, int) {
    // Without options there is nothing to step to.
    if (m_options.empty()) {
        return;
    }
    const unsigned int n = static_cast<unsigned int>(m_options.size());
    if (m_zone == kZoneMiddle || m_zone == kZoneRight) {
        m_selected = (m_selected + 1) % n;
    } else if (m_zone == kZoneLeft) {
        // Adding n first keeps the unsigned value from wrapping below zero: of three options, 0
        // steps back to (0 + 3 - 1) % 3 = 2.
        m_selected = (m_selected + n - 1) % n;
    }
    // Fires even with a single option, where the index stays 0.
    fireChange();
    app->requestRedraw();
}

int BWComboMenuOption::addOption(int value, Image* image, Image* hoverImage) {
    ComboOption option;
    option.image = image;
    option.hoverImage = hoverImage;
    option.value = value;
    m_options.push_back(option);
    // Room for an arrow on both sides: a picture of 60 with arrows of 20 needs 100. Only the
    // normal picture is measured, not the hover one.
    const float needWidth = static_cast<float>(image->getWidth() + 2 * m_arrowWidth);
    const float needHeight = static_cast<float>(image->getHeight());
    if (needWidth > getWidth() || needHeight > getHeight()) {
        setSize(std::max(getWidth(), needWidth), std::max(getHeight(), needHeight));
        // The anchor is derived from the size, so it has to be set again whenever the size grows.
        setAnchor(Vector3(getWidth() * 0.5f, getHeight() * 0.5f, 0));
    }
    return static_cast<int>(m_options.size()) - 1;
}

int BWComboMenuOption::getSelectedValue() const {
    return m_options.empty() ? 0 : m_options[m_selected].value;
}

void BWComboMenuOption::setSelectedIndex(unsigned int index) {
    bloopRequire(index < m_options.size(), "option cycler index past its options");
    // Unlike a click, this and selectValue neither fire the change nor ask for a redraw.
    m_selected = index;
}

void BWComboMenuOption::selectValue(int value) {
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == value) {
            m_selected = static_cast<unsigned int>(i);
            return;
        }
    }
}

void BWComboMenuOption::draw(Application*, Graphics* graphics) {
    const Color white(1, 1, 1, 1);
    if (!m_options.empty()) {
        const ComboOption& o = m_options[m_selected];
        // A pressed control, state 2, shows the normal picture.
        Image* picture =
            (m_state == 1 && m_zone == kZoneMiddle) ? o.hoverImage.get() : o.image.get();
        graphics->drawImage(picture, picture->getCenter(), 0, white);
    }
    Image* left =
        m_theme->getImage(m_state == 1 && m_zone == kZoneLeft ? kImageArrowLit : kImageArrow);
    Image* right =
        m_theme->getImage(m_state == 1 && m_zone == kZoneRight ? kImageArrowLit : kImageArrow);
    graphics->drawImage(
        left, Vector3(getAnchor().x, static_cast<float>(left->getHeight()) * 0.5f, 0), 1, white);
    // For an anchor of 50 and an arrow of 20 the x is -30, which puts the arrow's outer edge 50
    // right of the centre.
    graphics->drawImage(right,
                        Vector3(static_cast<float>(right->getWidth()) - getAnchor().x,
                                static_cast<float>(right->getHeight()) * 0.5f, 0),
                        0, white);
}
