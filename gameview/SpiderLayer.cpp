/*
 * Draws the spider's state as it stands at each call, reading position, target, progress and frame
 * from the spider and keeping just the web sprite between calls. The order of drawing is the
 * stacking: the travelling piece, the web, the spider, then the corner web with the carried piece
 * on it. Positions in the field go through viewCentre, and webRotation gives the one angle behind
 * both web and spider, which are turned half a turn apart.
 */
#include "gameview/SpiderLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "game/GameMath.h"
#include "game/Spider.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace {

const Vector3 kPieceAnchor(32.0f, 32.0f, 0.0f);
constexpr int32_t kWebFrames = 3;
// The neighbour a direction names, counted in sixths of a turn clockwise
// from right (y down): right, lower right, lower left, left, upper left,
// upper right.
constexpr int32_t kSixthsOf[6] = {0, 2, 1, 3, 5, 4};

// The ceiling's shift is added in whole cell sizes: a shift of 2 moves y down by two of them.
Vector3 viewCentre(const Board* board, const CellCoord& cell) {
    Vector3 centre = board->cellCentre(cell.row, cell.col);
    centre.y += static_cast<float>(board->getCeilingShift()) * Board::kCellSize;
    return centre;
}

} // namespace

SpiderLayer::SpiderLayer(Spider* spider, BloopSet* pieces) : m_spider(spider), m_pieces(pieces) {}

// half is half the width of the upright box around a 64-unit square turned by turn: 32 at a right
// angle, about 43.7 at 30 degrees, so an x of 32 then becomes 43.7.
float SpiderLayer::insideWalls(const Board* board, float x, float turn) {
    // Turned by a sixth of a turn its legs, which reach the picture's
    // corners, stood out through the wall beside column 0 or the last one.
    const float half = kPieceAnchor.x * (std::fabs(std::cos(turn)) + std::fabs(std::sin(turn)));
    const float width = (static_cast<float>(board->getColumns()) + 0.5f) * Board::kCellSize;
    return std::min(std::max(x, half), width - half);
}

// A quarter turn back brings +y onto +x, which is direction 0. Direction 1 has 2 sixths: -90 + 120
// = 30 degrees, tipping +y to the lower left. A number outside 0 to 5 is treated as direction 0.
float SpiderLayer::webRotation(int32_t direction) {
    const int32_t sixths = direction >= 0 && direction < 6 ? kSixthsOf[direction] : 0;
    return -0.5f * PI + static_cast<float>(sixths) * PI / 3.0f;
}

void SpiderLayer::draw(Application* app, Graphics* graphics, Board* board, const BoardMetrics*) {
    if (m_spider == nullptr || board == nullptr) {
        return;
    }
    // Tried again at each draw until the theme has the picture; until then the web is left out.
    if (m_web.get() == nullptr) {
        if (Image* web = themeImage(app != nullptr ? app->getTheme() : nullptr, kImageWeb)) {
            m_web = RefPtr<Sprite>::adopt(new Sprite(web, kWebFrames, 1, kWebFrames));
        }
    }
    const Vector3 p = viewCentre(board, m_spider->getPosition());
    Vector3 d(0.0f, 0.0f, 0.0f);
    if (m_spider->isBusy()) {
        const Vector3 t = viewCentre(board, m_spider->getTarget());
        const float progress = m_spider->getProgress();
        // The spider has moved by d and the piece by as much the other way: with the target 64 to
        // the right and progress 0.25, the spider is at 16 and the piece at 48. Outside a swap d
        // stays zero.
        d = Vector3((t.x - p.x) * progress, (t.y - p.y) * progress, 0.0f);
        graphics->pushMatrix();
        graphics->translate(Vector3(t.x - d.x, t.y - d.y, 0.0f));
        m_pieces->draw(graphics, kPieceAnchor, static_cast<int8_t>(m_spider->getTaken().kind), 2,
                       1.0f);
        graphics->popMatrix();
    }

    const float turn = webRotation(m_spider->getWebDirection());
    graphics->pushMatrix();
    graphics->translate(Vector3(p.x + d.x, p.y + d.y, 0.0f));
    graphics->rotate(turn);
    if (m_spider->getTarget() != m_spider->getPosition() && m_web.get() != nullptr) {
        float frameWidth = 0.0f;
        float frameHeight = 0.0f;
        m_web->getFrameSize(frameWidth, frameHeight);
        graphics->pushMatrix();
        // Scaled after the rotation, so 1.5 stretches the web along its own length and 1.2 across
        // it.
        graphics->scale(Vector3(1.2f, 1.5f, 1.0f));
        int32_t frame = m_spider->getFrame();
        frame = frame < 0 ? 0 : (frame >= kWebFrames ? kWebFrames - 1 : frame);
        graphics->drawSpriteFrame(m_web.get(), frame, Vector3(frameWidth * 0.5f, 0.0f, 0.0f), 0,
                                  kWhite);
        graphics->popMatrix();
    }
    graphics->popMatrix();
    // The spider faces away from its web, from which it may stand a little
    // further in than its cell's middle: the web's root stays under its body.
    graphics->pushMatrix();
    graphics->translate(Vector3(insideWalls(board, p.x + d.x, turn + PI), p.y + d.y, 0.0f));
    graphics->rotate(turn + PI);
    m_pieces->draw(graphics, kPieceAnchor, static_cast<int8_t>(BloopDesc::kSpider), 0, 1.0f);
    graphics->popMatrix();

    // No ceiling shift is added here, so the carried piece keeps its place when the ceiling comes
    // down.
    Vector3 carried = board->cellCentre(board->getRows() + 1, 0);
    carried.x = 64.0f;
    if (Image* corner = themeImage(app != nullptr ? app->getTheme() : nullptr, kImageCornerWeb)) {
        graphics->pushMatrix();
        graphics->translate(Vector3(0.0f, carried.y + 32.0f, 0.0f));
        graphics->scale(Vector3(2.0f, 2.0f, 1.0f));
        // The anchor is the picture's lower left corner, so the doubled picture grows up and to
        // the right from the board's left edge.
        graphics->drawImage(corner, Vector3(0.0f, static_cast<float>(corner->getHeight()), 0.0f), 0,
                            kWhite);
        graphics->popMatrix();
    }
    graphics->pushMatrix();
    graphics->translate(carried);
    m_pieces->draw(graphics, kPieceAnchor, static_cast<int8_t>(m_spider->getCarried().kind), 2,
                   1.0f);
    graphics->popMatrix();
}
