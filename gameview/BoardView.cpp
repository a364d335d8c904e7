/*
 * Fits a board into the window area left free beside the reserved strip and draws the layer slots
 * over it in board units. setBoard works out the whole geometry once into m_metrics; getBoardRect,
 * draw and drawFrame only read it, so a board whose size changes has to be set again. draw sets up
 * one transform and clip for the slots, takes the low ones from the kept picture when it can, then
 * drops both and adds the frame in window units.
 */
#include "gameview/BoardView.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "game/GameMath.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "ui/CornerFrame.h"

#include <algorithm>

namespace {

// Window units, not scaled with the board: taken off both sides before the scale is chosen and
// added back to the frame's size.
constexpr float kMargin = 3.0f;

} // namespace

// The free area is fixed here; a later change of the logical window size is not picked up by
// setBoard.
BoardView::BoardView(Graphics* graphics, int32_t reservedWidth)
    : m_graphics(graphics), m_availableWidth(graphics->getLogicalWidth() - reservedWidth),
      m_availableHeight(graphics->getLogicalHeight()) {}

BoardView::BoardView(Graphics* graphics, Board* board, int32_t reservedWidth)
    : BoardView(graphics, reservedWidth) {
    setBoard(board);
}

BoardView::~BoardView() {
    m_graphics->deletePicture(m_picture);
}

void BoardView::setCachedSlots(uint32_t count) {
    m_cachedSlots = count;
    // 0 means no picture, and draw then goes through every slot itself. Going from one nonzero
    // count to another keeps the same picture.
    if (count > 0 && m_picture == 0) {
        m_picture = m_graphics->createPicture();
    } else if (count == 0 && m_picture != 0) {
        m_graphics->deletePicture(m_picture);
        m_picture = 0;
    }
}

Rect BoardView::getBoardRect() const {
    const BoardMetrics& m = m_metrics;
    return Rect(m.boardOrigin.x, m.boardOrigin.y, m.boardOrigin.x + m.boardWidth * m.scale,
                m.boardOrigin.y + m.boardHeight * m.scale);
}

void BoardView::setBoard(Board* board) {
    m_board = board;
    if (board == nullptr) {
        return;
    }
    BoardMetrics& m = m_metrics;
    const float visibleRows = static_cast<float>(board->getRows());
    // The extra half cell makes room for shifted rows, which start 32 units further right: 8
    // columns give 8.5 * 64 = 544.
    m.boardWidth = (static_cast<float>(board->getColumns()) + 0.5f) * 64.0f;
    m.boardHeight = (visibleRows + 3.0f) * 64.0f;
    m.deadzoneCorner = Vector3(0.0f, visibleRows * 64.0f, 0.0f);
    m.areaX = 0.0f;
    m.areaY = 0.0f;
    m.areaWidth = static_cast<float>(m_availableWidth);
    m.areaHeight = static_cast<float>(m_availableHeight);
    m.frameMargin = Vector3(kMargin, kMargin, 0.0f);
    // The tighter direction decides, so the whole board fits. With 8 columns, 9 rows and a free
    // area of 1006 by 774, the board is 544 by 768 and the scale is min(1000 / 544, 768 / 768) =
    // 1. The frame is then 550 by 774 at (228, 0), and the board's origin is (231, 3).
    m.scale = std::min((m.areaWidth - m.areaX - 2.0f * kMargin) / m.boardWidth,
                       (m.areaHeight - m.areaY - 2.0f * kMargin) / m.boardHeight);
    m.frameWidth = m.boardWidth * m.scale + 2.0f * kMargin;
    m.frameHeight = m.boardHeight * m.scale + 2.0f * kMargin;
    m.framePosition = Vector3(m.areaWidth / 2.0f - m.frameWidth / 2.0f,
                              m.areaHeight / 2.0f - m.frameHeight / 2.0f, 0.0f);
    m.boardOrigin = m.framePosition + Vector3(kMargin, kMargin, m.frameMargin.z);
}

void BoardView::setLayer(uint32_t slot, BoardViewLayer* layer) {
    if (slot >= m_slots.size()) {
        m_slots.resize(slot + 1);
    }
    m_slots[slot].layer = layer;
    m_slots[slot].visible = layer != nullptr ? 1 : 0;
}

void BoardView::setLayerVisible(uint32_t slot, bool visible) {
    if (slot >= m_slots.size()) {
        return;
    }
    // An empty slot can't be made visible; drawSlot counts on this when it uses the layer without
    // a null check.
    m_slots[slot].visible = (visible && m_slots[slot].layer) ? 1 : 0;
}

bool BoardView::isLayerVisible(uint32_t slot) const {
    return slot < m_slots.size() && m_slots[slot].visible != 0;
}

bool BoardView::draw(Application* app, Graphics* graphics) {
    // Reset first, so that every path that does not show the picture leaves it false;
    // GameView::drawBackdrop leaves out the board's area when it is true.
    m_pictureShown = false;
    if (m_board == nullptr) {
        return false;
    }
    const BoardMetrics& m = m_metrics;
    graphics->pushMatrix();
    graphics->translate(m.boardOrigin);
    graphics->scale(Vector3(m.scale, m.scale, 1.0f));
    graphics->setClipRect(getBoardRect());
    // A layer may replace slots while drawing (a fader never does, but the
    // list must not move under the loop): walk by index.
    size_t first = 0;
    if (m_picture != 0 && m_pictureUse) {
        // The count may exceed the number of slots set so far, hence the limit.
        first = std::min<size_t>(m_cachedSlots, m_slots.size());
        m_pictureShown = graphics->drawPicture(m_picture);
        if (!m_pictureShown) {
            for (size_t i = 0; i < first; ++i) {
                drawSlot(i, app, graphics);
            }
            // Has to come after the low slots and before the others, or the upper layers would be
            // caught in the picture too.
            graphics->capturePicture(m_picture);
        }
    }
    for (size_t i = first; i < m_slots.size(); ++i) {
        drawSlot(i, app, graphics);
    }
    graphics->clearClipRect();
    graphics->popMatrix();

    graphics->pushMatrix();
    graphics->translate(m.framePosition);
    drawFrame(app, graphics);
    graphics->popMatrix();
    return false;
}

void BoardView::drawSlot(size_t slot, Application* app, Graphics* graphics) {
    if (m_slots[slot].visible == 0) {
        return;
    }
    // This reference keeps the layer alive to the end of its draw, even if it replaces its own
    // slot meanwhile.
    const RefPtr<BoardViewLayer> layer = m_slots[slot].layer;
    graphics->pushMatrix();
    layer->draw(app, graphics, m_board, &m_metrics);
    graphics->popMatrix();
}

void BoardView::drawFrame(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    Image* corner = themeImage(theme, kImageFrameCorner);
    Image* edge = themeImage(theme, kImageFrameEdge);
    if (corner == nullptr || edge == nullptr) {
        return;
    }
    drawCornerFrame(graphics, corner, edge, m_metrics.frameWidth, m_metrics.frameHeight, kWhite);
}
