#pragma once
// The heads-up picture under the board: the screen background, the logo,
// the panel on the right (shots used, the danger meter, the score with its
// cheese mark and the pause hint), the next piece in a globe for boards too
// narrow for the elevator, and the game's title in the lower right corner.
// Logical units (800 x 600); the panel is the rightmost 150 units. The game
// and the piece set are not owned; positions are worked out at construction
// and when the next level's game arrives.
//
// When the board view drawn over it showed its kept picture in the same
// pass (it is drawn first), the screen background is drawn only around the
// board's rectangle, which the picture covers.

#include "app/DrawHandler.h"
#include "core/Color.h"
#include "core/RefPtr.h"
#include "core/Vector3.h"
#include "graphics/Font.h"

#include <cstdint>

class Application;
class BloopSet;
class BoardView;
class Game;

class GameView : public DrawHandler {
public:
    static constexpr float kPanelWidth = 150.0f;

    GameView(Application* app, Game* game);

    void setGame(Game* game);
    void setBloopSet(BloopSet* set) { m_bloopSet = set; }
    // The board view over this view, or null; not owned.
    void setBoardView(BoardView* view) { m_boardView = view; }
    bool draw(Application* app, Graphics* graphics) override;

    // What the draw works out, for the screen's checks.
    // White, or pulsing red once a second while the meter is full and the
    // preference asks for it.
    Color dangerColour() const;
    // The score row's left edge in the score window, the cheese included.
    int32_t scoreRowLeft() const;
    bool showsCannonIcon() const;
    bool showsGlobe() const;

private:
    void layout();
    void drawBackdrop(Application* app, Graphics* graphics);
    float dangerRatio() const;
    void drawPanel(Graphics* graphics);
    void drawMeter(Graphics* graphics, const Color& colour);
    void drawScore(Graphics* graphics);
    void drawGlobe(Graphics* graphics);
    // Logical units the title has at the bottom right, between the board's frame (drawn over
    // the view) and the window's right margin; w is the logical width.
    int titleRoom(float w) const;

    Game* m_game;
    Application* m_app;
    RefPtr<Font> m_largeFont;
    RefPtr<Font> m_smallFont;
    float m_boardAreaWidth = 0.0f;
    float m_boardAreaHeight = 0.0f;
    Vector3 m_panelOrigin;
    Vector3 m_dangerTitlePosition;
    Vector3 m_meterPosition;
    Vector3 m_scoreTitlePosition;
    Vector3 m_scoreWindowPosition;
    Vector3 m_scoreAnchor = Vector3(110.0f, 22.0f, 0.0f);
    Vector3 m_shotCounterPosition = Vector3(100.0f, 60.0f, 0.0f);
    BloopSet* m_bloopSet = nullptr;
    BoardView* m_boardView = nullptr;
};
