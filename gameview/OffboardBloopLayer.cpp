/*
 * Draws each piece under a matrix of its own: the press shift first where it applies, then
 * position, scale and rotation, so that sizing and turning happen about the piece's own centre.
 */
#include "gameview/OffboardBloopLayer.h"

#include "game/Board.h"
#include "game/Game.h"
#include "graphics/Graphics.h"

void OffboardBloopLayer::draw(Application*, Graphics* graphics, Board* board, const BoardMetrics*) {
    if (m_game == nullptr) {
        return;
    }
    // A ceiling shift of 2 gives 128 units.
    const float press = static_cast<float>(board->getCeilingShift()) * 64.0f;
    for (const RefPtr<OffboardBloopDesc>& piece : m_game->getOffboardPieces()) {
        graphics->pushMatrix();
        if (piece->isBoardRelative()) {
            graphics->translate(Vector3(0.0f, press, 0.0f));
        }
        graphics->translate(piece->getPosition());
        graphics->scale(piece->getScale());
        graphics->rotate(piece->getRotation());
        const BloopDesc& desc = piece->getDesc();
        m_set->draw(graphics, Vector3(32.0f, 32.0f, 0.0f), static_cast<int8_t>(desc.kind),
                    static_cast<int32_t>(desc.frame), 1.0f);
        graphics->popMatrix();
    }
}
