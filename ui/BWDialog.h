#pragma once

// The kit's modal dialog: a panel whose controls are placed in content
// coordinates of their own, centred as one block on the logical screen inside a
// frame of nine theme images (kImageDialogTopLeft to kImageDialogBottomRight),
// with a title at the top and up to two keyboard buttons: the default button
// (role 0) pressed by Return and the cancel button (role 1) pressed by Escape.
// It consumes every mouse event and lets through every key but those two.
//
// The content box grows to enclose every control added and the title; it
// never shrinks. Pointer positions arrive in logical units and are moved into
// content coordinates before the panel hit-tests them. The theme is not
// owned; the buttons are held through the control list and their roles.

#include "core/RefPtr.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "ui/BWPanel.h"

class Graphics;
class Theme;

class BWDialog : public BWPanel {
public:
    static constexpr int kRoleDefault = 0;
    static constexpr int kRoleCancel = 1;

    // The frame images must be loaded: their sizes are read here.
    BWDialog(Theme* theme, Graphics* graphics);
    ~BWDialog() override = default;

    bool draw(Application* app, Graphics* graphics) override;
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;
    void addControl(BWControl* control) override;
    bool isDialog() const override { return true; }
    // role 0 default, 1 cancel; a control that held the role keeps its place.
    virtual void addButton(BWControl* control, int role);
    void setButton(BWControl* control, int role) { addButton(control, role); }

    // Set last, after every control: widens the box to the title.
    void setTitle(const String& title);
    const String& getTitle() const { return m_title; }
    // Subtracted from a logical position it gives content coordinates.
    const Vector3& getContentOffset() const { return m_contentOffset; }
    // x1, y1, x2, y2 of the content box.
    void getContentBox(float& x1, float& y1, float& x2, float& y2) const;
    BWControl* getButton(int role) const { return m_buttons[role].get(); }

private:
    void updateOffset();

    Theme* m_theme;
    float m_x1;
    float m_y1;
    float m_x2 = 0.0f;
    float m_y2 = 0.0f;
    float m_insetLeft;
    float m_insetTop;
    float m_insetRight;
    float m_insetBottom;
    Vector3 m_contentOffset;
    float m_screenWidth;
    float m_screenHeight;
    String m_title;
    RefPtr<Font> m_titleFont;
    RefPtr<BWControl> m_buttons[2];
};
