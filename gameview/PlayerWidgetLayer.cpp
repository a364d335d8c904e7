/*
 * Draws the cannon, the robot, the globe and up to two bubbles, reading positions and states from
 * the game at every drawing. draw sets up a coordinate frame for each part, and the helpers draw
 * inside it and leave the matrix as they found it. Boards under 7 columns get no robot, and those
 * under 6 no globe or bubbles either.
 */
#include "gameview/PlayerWidgetLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "game/BubbleActor.h"
#include "game/ElevatorActor.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "game/RobotActor.h"
#include "gameview/BoardMetrics.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

namespace {

// Shared by the cannon and globe pictures, so they keep their sizes relative to one another.
constexpr float kGlassScale = 1.8181f;
constexpr float kRobotScale = 1.2f;

// Gives an empty pointer when the theme has no such picture; drawCannon and drawRobot test for
// that before using the sprite.
RefPtr<Sprite> spriteOf(Theme* theme, int slot, int frames) {
    Image* image = themeImage(theme, slot);
    if (image == nullptr) {
        return RefPtr<Sprite>();
    }
    return RefPtr<Sprite>::adopt(new Sprite(image, frames, 1, frames));
}

// The halves are whole numbers: a picture 75 wide gives 37.
Vector3 halfSize(Image* image) {
    return Vector3(static_cast<float>(image->getWidth() / 2),
                   static_cast<float>(image->getHeight() / 2), 0.0f);
}

} // namespace

PlayerWidgetLayer::PlayerWidgetLayer(Theme* theme, Game* game, BloopSet* set)
    : m_game(game), m_set(set), m_robot(spriteOf(theme, kImageRobot, 7)),
      m_barrel(spriteOf(theme, kImageCannonBarrel, 5)) {}

int32_t PlayerWidgetLayer::barrelFrame(bool armed, float recoil, bool cannonReady) {
    // Being armed wins over any recoil. Otherwise a recoil of 0.5 on a cannon that is not ready
    // gives 0.5 * 4 + 1 = frame 3, and a ready cannon shows frame 0 whatever the recoil.
    if (armed) {
        return 1;
    }
    if (recoil != 0.0f && !cannonReady) {
        return static_cast<int32_t>(recoil * (5.0f - 1.0f)) + 1;
    }
    return 0;
}

void PlayerWidgetLayer::draw(Application* app, Graphics* graphics, Board* board,
                             const BoardMetrics* metrics) {
    if (m_game == nullptr) {
        return;
    }
    const float w = metrics->boardWidth;
    const Vector3& cannon = m_game->getCannonPosition();
    graphics->pushMatrix();
    graphics->translate(cannon);
    drawCannon(app, graphics);
    graphics->popMatrix();

    graphics->pushMatrix();
    const int32_t columns = board->getColumns();
    if (columns >= 7) {
        graphics->pushMatrix();
        // On a board 512 wide this puts the robot's origin at x 332.8; drawRobot adds the robot's
        // own position to it.
        graphics->translate(Vector3(w - 179.2f, cannon.y - 20.0f, 0.0f));
        drawRobot(graphics);
        graphics->popMatrix();
    }
    // The globe and both bubbles share this origin, 64 units in from the right edge at the
    // cannon's height, so their actors' positions are relative to it.
    graphics->translate(Vector3(w - 64.0f, cannon.y, 0.0f));
    if (columns >= 6) {
        graphics->pushMatrix();
        // Drawn before the bubbles, so they pass in front of the globe.
        drawGlobe(app, graphics);
        // The current bubble carries the loader's piece and the incoming one the next piece;
        // either may be absent.
        if (const BubbleActor* bubble = m_game->getBubble()) {
            drawBubble(app, graphics, bubble, m_game->getLoaderPiece());
        }
        if (const BubbleActor* incoming = m_game->getIncomingBubble()) {
            drawBubble(app, graphics, incoming, m_game->getNextPiece());
        }
        graphics->popMatrix();
    }
    graphics->popMatrix();
}

// Layers the cannon from back to front: barrel, window, piece, glass. The piece lies between
// window and glass, and the glass scale is popped before it and set again after it, so the piece
// keeps its own size.
void PlayerWidgetLayer::drawCannon(Application* app, Graphics* graphics) {
    graphics->pushMatrix();
    graphics->scale(Vector3(kGlassScale, kGlassScale, 1.0f));
    if (m_barrel) {
        graphics->pushMatrix();
        // An aim of 0 still turns the picture by a quarter turn. The rotation is popped before the
        // window is drawn, so only the barrel turns.
        graphics->rotate(PI / 2.0f + m_game->getAim());
        const int32_t frame =
            barrelFrame(m_game->isArmed(), m_game->recoil(), m_game->isCannonReady());
        graphics->drawSpriteFrame(m_barrel.get(), frame, Vector3(18.0f, 94.0f, 0.0f), 0, kWhite);
        graphics->popMatrix();
    }
    if (Image* window = themeImage(app->getTheme(), kImageCannonWindow)) {
        graphics->drawImage(window, Vector3(41.0f, 41.0f, 0.0f), 0, kWhite);
    }
    graphics->popMatrix();

    const BloopDesc& piece = m_game->getCannonPiece();
    // Kind 0 is an empty cannon; the glass is still drawn over it.
    if (piece.kind != 0) {
        m_set->draw(graphics, Vector3(32.0f, 32.0f, 0.0f), static_cast<int8_t>(piece.kind),
                    static_cast<int32_t>(piece.frame), 1.0f);
    }
    if (Image* glass = themeImage(app->getTheme(), kImageCannonGlass)) {
        graphics->pushMatrix();
        graphics->scale(Vector3(kGlassScale, kGlassScale, 1.0f));
        graphics->drawImage(glass, Vector3(41.0f, 41.0f, 0.0f), 0, kWhite);
        graphics->popMatrix();
    }
}

void PlayerWidgetLayer::drawRobot(Graphics* graphics) {
    const RobotActor* robot = m_game->getRobot();
    if (!m_robot || robot == nullptr) {
        return;
    }
    graphics->pushMatrix();
    graphics->translate(robot->getPosition());
    graphics->scale(Vector3(kRobotScale, kRobotScale, 1.0f));
    // Anchors the frame at its left edge, halfway down, so the robot's position marks that point.
    const float h = static_cast<float>(m_robot->getImage()->getHeight() / 2);
    graphics->drawSpriteFrame(m_robot.get(), robot->getFrame(), Vector3(0.0f, h, 0.0f), 0, kWhite);
    graphics->popMatrix();
}

void PlayerWidgetLayer::drawGlobe(Application* app, Graphics* graphics) {
    Image* globe = themeImage(app->getTheme(), kImageGlobe);
    Image* glass = themeImage(app->getTheme(), kImageGlobeGlass);
    const ElevatorActor* elevator = m_game->getElevator();
    // The glass is not drawn here but is needed all the same, since its size gives the anchor for
    // the globe.
    if (globe == nullptr || glass == nullptr || elevator == nullptr) {
        return;
    }
    graphics->pushMatrix();
    // Only the elevator's height is used; the globe never moves sideways with it.
    graphics->translate(Vector3(0.0f, elevator->getPosition().y, 0.0f));
    // The same offset as for the glass in drawBubble, which keeps the two pictures in line.
    graphics->translate(Vector3(0.0f, 39.0f, 0.0f));
    graphics->scale(Vector3(kGlassScale, kGlassScale, 1.0f));
    graphics->drawImage(globe, halfSize(glass), 0, kWhite);
    graphics->popMatrix();
}

void PlayerWidgetLayer::drawBubble(Application* app, Graphics* graphics, const BubbleActor* bubble,
                                   const BloopDesc& piece) {
    const Vector3& at = bubble->getPosition();
    graphics->pushMatrix();
    // The casts cut the position to whole units, towards zero: 10.7 becomes 10 and -10.7 becomes
    // -10.
    graphics->translate(Vector3(static_cast<float>(static_cast<int32_t>(at.x)),
                                static_cast<float>(static_cast<int32_t>(at.y)), 0.0f));
    graphics->pushMatrix();
    m_set->draw(graphics, Vector3(32.0f, 32.0f, 0.0f), static_cast<int8_t>(piece.kind),
                static_cast<int32_t>(piece.frame), 1.0f);
    graphics->popMatrix();
    // Comes after the piece so that the glass covers it; a theme without this picture still shows
    // the bare piece.
    if (Image* glass = themeImage(app->getTheme(), kImageGlobeGlass)) {
        graphics->pushMatrix();
        graphics->translate(Vector3(0.0f, 39.0f, 1.0f));
        graphics->scale(Vector3(kGlassScale, kGlassScale, 1.0f));
        graphics->drawImage(glass, halfSize(glass), 0, kWhite);
        graphics->popMatrix();
    }
    graphics->popMatrix();
}
