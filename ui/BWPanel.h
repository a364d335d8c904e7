#pragma once

// A set of controls that is both a draw handler and an input handler of the
// application: it draws its controls (the newest on top), hit-tests the
// pointer against them and turns raw button and motion events into enter,
// leave, down, up, click and move events. A click needs the button to go down
// and come up over the same control. A modal panel swallows every event none
// of its controls takes; a plain one lets motion and keys through.
//
// The panel holds one reference per control entry. The hovered and pressed
// controls are plain pointers, cleared when that control is removed.

#include <vector>

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "core/RefPtr.h"
#include "ui/BWControl.h"

class BWPanel : public DrawHandler, public InputHandler {
public:
    BWPanel() = default;
    ~BWPanel() override = default;

    bool draw(Application* app, Graphics* graphics) override;
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int mask, int modifiers) override;
    bool mouseUp(Application* app, int mask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    // At the front: the new control is drawn on top and hit first.
    virtual void addControl(BWControl* control);
    // Every entry of control; never calls it.
    virtual void removeControl(BWControl* control);

    void setModal(bool modal) { m_modal = modal; }
    // The first visible control, newest first, whose half-open rectangle holds
    // (x, y); null when none.
    BWControl* controlAt(int x, int y) const;
    BWControl* getHoveredControl() const { return m_hovered; }

private:
    bool contains(const BWControl* control) const;

    std::vector<RefPtr<BWControl>> m_controls;
    BWControl* m_hovered = nullptr;
    BWControl* m_pressed = nullptr;
    int m_buttons = 0;
    bool m_modal = false;
};
