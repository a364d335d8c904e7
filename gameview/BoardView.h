#pragma once
// The drawing object of the playfield: fits a board into the part of the
// logical window the heads-up panel leaves free, and draws a stack of
// numbered layers in slot order, clipped to the board's rectangle, with one
// transform from board units to window units; then a metal frame around the
// board, outside the clip. The board is not owned; the slots hold their
// layers.

#include "app/DrawHandler.h"
#include "core/RefPtr.h"
#include "gameview/BoardMetrics.h"
#include "gameview/BoardViewLayer.h"

#include <cstdint>
#include <vector>

class Board;

class BoardView : public DrawHandler {
public:
    // reservedWidth: logical units kept free at the right (the heads-up panel).
    BoardView(Graphics* graphics, int32_t reservedWidth);
    BoardView(Graphics* graphics, Board* board, int32_t reservedWidth);
    ~BoardView() override = default;

    // Null allowed: nothing is drawn until a board is set.
    void setBoard(Board* board);
    Board* getBoard() const { return m_board; }
    // Grows the slot list as needed; the slot is visible exactly when the
    // layer is not null.
    void setLayer(uint32_t slot, BoardViewLayer* layer);
    // slot must be below getSlotCount().
    BoardViewLayer* getLayer(uint32_t slot) const { return m_slots[slot].layer.get(); }
    // A slot past the end is ignored; an empty slot stays hidden.
    void setLayerVisible(uint32_t slot, bool visible);
    bool isLayerVisible(uint32_t slot) const;
    uint32_t getSlotCount() const { return static_cast<uint32_t>(m_slots.size()); }

    const BoardMetrics& getMetrics() const { return m_metrics; }
    Vector3 getOrigin() const { return m_metrics.boardOrigin; }
    float getScale() const { return m_metrics.scale; }

    bool draw(Application* app, Graphics* graphics) override;

private:
    struct Slot {
        RefPtr<BoardViewLayer> layer;
        uint8_t visible = 0;
    };

    void drawFrame(Application* app, Graphics* graphics);

    Board* m_board = nullptr;
    std::vector<Slot> m_slots;
    BoardMetrics m_metrics;
    int32_t m_availableWidth;
    int32_t m_availableHeight;
};
