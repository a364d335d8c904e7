#include "gameview/EditCursorLayer.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "graphics/Graphics.h"

namespace {} // namespace

void EditCursorLayer::draw(Application* app, Graphics* graphics, Board* board,
                           const BoardMetrics*) {
    // A cursor left from a larger board (a resize or a load since the last
    // pointer move) marks nothing rather than reading past the rows.
    if (board == nullptr || board->cellAt(m_cursor.row, m_cursor.col) == nullptr) {
        return;
    }
    Theme* theme = app->getTheme();
    Image* marker = themeImage(theme, kImageMarker);
    if (marker == nullptr) {
        return;
    }
    const float shift = board->isRowShifted(m_cursor.row) ? 32.0f : 0.0f;
    graphics->drawImage(marker,
                        Vector3(-(static_cast<float>(m_cursor.col) * 64.0f + shift),
                                -(static_cast<float>(m_cursor.row) * 64.0f), 0.0f),
                        0, kWhite);
}
