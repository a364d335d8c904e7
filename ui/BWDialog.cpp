/*
 * Collects controls into a content box, centres that box on the logical screen and draws a frame
 * and a title around it. Adding a control or setting the title can grow the box and then
 * recomputes the content offset, which mouseMove uses to map the pointer; draw works out the
 * matching translation from the same box. Keys are handled in two halves: keyDown claims Return or
 * Escape when a button holds the role, and keyUp performs the click.
 */
#include "ui/BWDialog.h"

#include <algorithm>

#include "app/KeyCodes.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// The contents start this far below the top of the centre piece.
constexpr float kContentDrop = 3.0f;

// Drops the fraction towards zero, 10.5 becoming 10, so that the frame starts on a whole unit.
float trunc(float value) {
    return static_cast<float>(static_cast<int>(value));
}

Image* frameImage(Theme* theme, int slot) {
    Image* image = theme->getImage(slot);
    bloopRequire(image != nullptr, "dialog frame image not loaded");
    return image;
}

} // namespace

// The box starts inside out, with its minimum at the screen size and its maximum at 0, so that the
// first control sets all four edges. On an 800 x 600 screen, a 200 x 30 control with its corner at
// (100, 50) gives the box (100, 50) to (300, 80).
BWDialog::BWDialog(Theme* theme, Graphics* graphics)
    : m_theme(theme), m_x1(static_cast<float>(graphics->getLogicalWidth())),
      m_y1(static_cast<float>(graphics->getLogicalHeight())),
      m_insetLeft(static_cast<float>(frameImage(theme, kImageDialogLeft)->getWidth())),
      m_insetTop(static_cast<float>(frameImage(theme, kImageDialogTop)->getHeight())),
      m_insetRight(static_cast<float>(frameImage(theme, kImageDialogRight)->getWidth())),
      m_insetBottom(static_cast<float>(frameImage(theme, kImageDialogBottom)->getHeight())),
      m_screenWidth(static_cast<float>(graphics->getLogicalWidth())),
      m_screenHeight(static_cast<float>(graphics->getLogicalHeight())),
      m_titleFont(RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14))) {
    setModal(true);
}

void BWDialog::getContentBox(float& x1, float& y1, float& x2, float& y2) const {
    x1 = m_x1;
    y1 = m_y1;
    x2 = m_x2;
    y2 = m_y2;
}

// For the box (100, 50) to (300, 80) on 800 x 600 the offset is (200, 238): the content's left
// edge 100 lands at 300, which centres a width of 200, and its top edge 50 lands at 288, the
// centred 285 plus the drop of 3.
void BWDialog::updateOffset() {
    const float w = m_x2 - m_x1;
    const float h = m_y2 - m_y1;
    m_contentOffset = Vector3(m_screenWidth / 2 - w / 2 - m_x1,
                              kContentDrop - m_y1 + m_screenHeight / 2 - h / 2, 0);
}

void BWDialog::addControl(BWControl* control) {
    // Position minus anchor is the control's top-left corner. The box takes the size and place the
    // control has now; moving or resizing it later does not update the box.
    const Vector3 p = control->getPosition() - control->getAnchor();
    m_x1 = std::min(m_x1, p.x);
    m_y1 = std::min(m_y1, p.y);
    m_x2 = std::max(m_x2, p.x + control->getWidth());
    m_y2 = std::max(m_y2, p.y + control->getHeight());
    updateOffset();
    BWPanel::addControl(control);
}

void BWDialog::addButton(BWControl* control, int role) {
    // The role indexes a two-element array, hence the check before anything is added.
    bloopRequire(role == kRoleDefault || role == kRoleCancel, "dialog button role");
    addControl(control);
    m_buttons[role] = control;
}

void BWDialog::setTitle(const String& title) {
    m_title = title;
    const float tw = static_cast<float>(m_titleFont->getWidth(m_title));
    // Only the right edge moves, so the controls keep their coordinates. Before any control is
    // added the width is negative, so even a short title would push the right edge past the screen
    // width, and the box could not shrink back.
    if (tw > m_x2 - m_x1) {
        m_x2 = m_x1 + tw;
    }
    updateOffset();
}

bool BWDialog::draw(Application* app, Graphics* graphics) {
    const float w = m_x2 - m_x1;
    const float h = m_y2 - m_y1;
    const float l = m_insetLeft;
    const float t = m_insetTop;
    const float r = m_insetRight;
    const float b = m_insetBottom;
    const Color white(1, 1, 1, 1);
    graphics->translate(
        Vector3(trunc(m_screenWidth / 2 - w / 2) - l, trunc(m_screenHeight / 2 - h / 2) - t, 0));

    struct Piece {
        int slot;
        float x, y, w, h; // w < 0: drawn at its own size
    };
    // The pieces go row by row, which requires the nine theme slots to be consecutive. Corners
    // keep their own size, edges are tiled along the box and the centre fills it.
    const Piece pieces[9] = {
        {kImageDialogTopLeft, 0, 0, -1, 0},
        {kImageDialogTopLeft + 1, l, 0, w, t},
        {kImageDialogTopLeft + 2, l + w, 0, -1, 0},
        {kImageDialogTopLeft + 3, 0, t, l, h},
        {kImageDialogTopLeft + 4, l, t, w, h},
        {kImageDialogTopLeft + 5, l + w, t, r, h},
        {kImageDialogTopLeft + 6, 0, t + h, -1, 0},
        {kImageDialogTopLeft + 7, l, t + h, w, b},
        {kImageDialogTopLeft + 8, l + w, t + h, -1, 0},
    };
    for (const Piece& piece : pieces) {
        Image* image = frameImage(m_theme, piece.slot);
        // The draw calls take an anchor, so a negated offset moves the piece right and down.
        const Vector3 at(-piece.x, -piece.y, 0);
        if (piece.w < 0) {
            graphics->drawImage(image, at, 0, white);
        } else {
            graphics->drawImageTiled(image, at, Vector3(piece.w, piece.h, 0), 0);
        }
    }

    const int tw = m_titleFont->getWidth(m_title);
    graphics->pushMatrix();
    graphics->translate(Vector3(l + w / 2 - static_cast<float>(tw / 2), 14, 0));
    // The anchor of -1 puts the white copy one unit right and down; the black text must follow to
    // lie on top of it.
    graphics->drawText(m_title, m_titleFont.get(), white, Vector3(-1, -1, 0));
    graphics->drawText(m_title, m_titleFont.get(), kBlack, Vector3(0, 0, 0));
    graphics->popMatrix();

    // Moves the origin so that the box corner (x1, y1) falls just inside the frame, below the
    // content drop; the panel can then draw its controls at their content coordinates.
    graphics->translate(Vector3(-m_x1, -m_y1, 0));
    graphics->translate(Vector3(l, t + kContentDrop, 0));
    return BWPanel::draw(app, graphics);
}

bool BWDialog::keyDown(Application*, int key, char, int) {
    return (key == KeyCodes::kReturn && m_buttons[kRoleDefault]) ||
           (key == KeyCodes::kEscape && m_buttons[kRoleCancel]);
}

bool BWDialog::keyUp(Application* app, int key, char, int) {
    // The button's handlers may delete whoever holds this dialog.
    const RefPtr<BWDialog> self(this);
    int role = -1;
    if (key == KeyCodes::kReturn) {
        role = kRoleDefault;
    } else if (key == KeyCodes::kEscape) {
        role = kRoleCancel;
    }
    // The test for a negative role must come first, as it keeps -1 from indexing the array.
    if (role < 0 || !m_buttons[role]) {
        return false;
    }
    // A separate reference keeps the button alive through its click even if a handler gives the
    // role to another control.
    const RefPtr<BWControl> button = m_buttons[role];
    button->click(app, 1);
    return true;
}

bool BWDialog::mouseMove(Application* app, int x, int y, int dx, int dy) {
    // The deltas pass unchanged, because shifting the origin does not alter a difference between
    // two positions.
    return BWPanel::mouseMove(app, static_cast<int>(static_cast<float>(x) - m_contentOffset.x),
                              static_cast<int>(static_cast<float>(y) - m_contentOffset.y), dx, dy);
}
