#pragma once
// The play-time countdown in the upper left corner of the game screen and of
// the main menu: the time left (or the expired text) on a black box, yellow
// while more than a minute remains, red from there on. Nothing shows without
// a limit. As an update handler it asks for a redraw about once a second,
// limit or not, and only of the corner: the union of the box it drew last
// and the one it will draw next, so a paused game or the menu repaints no
// more than that.
//
// Each screen makes its own when entered, adds it as a draw and as an update
// handler, and drops it when left. Reads PlayTimeLimit::instance(); draws
// nothing while there is none.

#include "app/DrawHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"

#include <cstdint>

class Graphics;

class TimerDisplay : public DrawHandler, public UpdateHandler {
public:
    explicit TimerDisplay(Graphics* graphics);

    bool draw(Application* app, Graphics* graphics) override;
    void update(Application* app, uint32_t milliseconds) override;

    // The box the next draw fills, in logical units; empty (at the corner)
    // without a limit.
    Rect nextBox() const;

private:
    RefPtr<Font> m_font;
    uint32_t m_nextRedraw = 0;
    Rect m_drawn;
};
