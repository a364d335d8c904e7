#pragma once
// Draws the about box and runs its scroll: every pass sets the scroll time to
// the milliseconds since the handler was added, modulo one cycle, and asks
// for the scroll area to be drawn again. A key or button release closes the
// box; every other key, button and motion is swallowed while it shows.
//
// Logical 800 x 600 units; the scroll area is (100, 130) to (700, 500), and a
// line's y is measured down from its top. The dialog owns the handler; the
// handler's pointer back to it is not counted.

#include <cstdint>

#include "app/DrawHandler.h"
#include "app/InputNullifier.h"
#include "app/UpdateHandler.h"
#include "core/String.h"

class AboutDialog;

class AboutDialogHandler : public DrawHandler, public UpdateHandler, public InputNullifier {
public:
    static constexpr float kLinePitch = 30;
    static constexpr float kScrollHeight = 370;
    // Units per second.
    static constexpr float kScrollSpeed = 40;
    static constexpr float kFadeBand = 30;

    explicit AboutDialogHandler(AboutDialog* dialog);

    bool draw(Application* app, Graphics* graphics) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    void update(Application* app, uint32_t milliseconds) override;
    // The menu bars grey what would start a game under the box.
    bool isDialog() const override { return true; }

    // Milliseconds for the last line to go from the bottom of the scroll
    // area to a pitch above its top: 22000 for 17 lines.
    static uint32_t cycleLength(int32_t lineCount);
    // The opacity of a line of height h whose top lies y units below the top
    // of the scroll area: it fades in over the top band and out over the
    // bottom one; zero or below shows nothing.
    static float alphaAt(float y, float h);

    uint32_t getScrollTime() const { return m_scrollTime; }

private:
    void drawLine(Graphics* graphics, const String& line, float y);

    AboutDialog* m_dialog;
    uint32_t m_scrollTime = 0;
    uint32_t m_cycleLength;
};
