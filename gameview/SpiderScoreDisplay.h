#pragma once
// The spider player's points in the Spider mode: the score window (theme
// kImageScoreWindow) below the HUD's own score, centred 75 units from the right
// edge at y 515, the points ending at x 110 of the window and centred on y 22,
// and the web icon (kImageWebIcon) at 30 % size near its left edge. The spider
// is not owned; the game screen shows it while play runs.

#include "app/DrawHandler.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "graphics/Font.h"

class Application;
class Spider;

class SpiderScoreDisplay : public DrawHandler {
public:
    static constexpr float kTop = 515.0f;

    SpiderScoreDisplay(Application* app, Spider* spider);

    const Vector3& getPanelPosition() const { return m_panelPosition; }
    bool draw(Application* app, Graphics* graphics) override;

private:
    Spider* m_spider;
    Vector3 m_panelPosition;
    Vector3 m_textPosition;
    RefPtr<Font> m_font;
};
