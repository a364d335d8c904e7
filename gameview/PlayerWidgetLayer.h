#pragma once
// The player's machinery in the dead zone: the cannon with its barrel,
// window, loaded piece and glass; the robot walking to the cannon after each
// shot; the loader at the right, where the globe rides its elevator and the
// bubbles carry the next pieces. It draws what the game and its characters
// hold at the moment and keeps no timing of its own. Narrow boards show no
// robot (below 7 columns) and no loader (below 6). The game is not owned.

#include "assets/BloopSet.h"
#include "core/RefPtr.h"
#include "gameview/BoardViewLayer.h"
#include "graphics/Sprite.h"

#include <cstdint>

class BubbleActor;
class Game;
class Theme;
struct BloopDesc;

class PlayerWidgetLayer : public BoardViewLayer {
public:
    // The sprites are cut from the theme's robot and barrel images, which must
    // be loaded.
    PlayerWidgetLayer(Theme* theme, Game* game, BloopSet* set);
    void setGame(Game* game) { m_game = game; }

    // The barrel's frame: 1 while armed, 1 to 4 over the recoil while the
    // cannon is not ready again, else 0.
    static int32_t barrelFrame(bool armed, float recoil, bool cannonReady);

    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    void drawCannon(Application* app, Graphics* graphics);
    void drawRobot(Graphics* graphics);
    void drawGlobe(Application* app, Graphics* graphics);
    void drawBubble(Application* app, Graphics* graphics, const BubbleActor* bubble,
                    const BloopDesc& piece);

    Game* m_game;
    RefPtr<BloopSet> m_set;
    RefPtr<Sprite> m_robot;
    RefPtr<Sprite> m_barrel;
};
