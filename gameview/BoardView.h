#pragma once
// The drawing object of the playfield: fits a board into the part of the
// logical window the heads-up panel leaves free, and draws a stack of
// numbered layers in slot order, clipped to the board's rectangle, with one
// transform from board units to window units; then a metal frame around the
// board, outside the clip. The board is not owned; the slots hold their
// layers.
//
// The lowest slots may be kept as one picture by the renderer
// (setCachedSlots): what they draw over the board's rectangle, with what
// lies under it, is captured after them and shown with one quad on the
// frames after, until a change of what they draw makes the renderer take it
// again. The renderer the view was made with must outlive it.

#include "app/DrawHandler.h"
#include "core/RefPtr.h"
#include "gameview/BoardMetrics.h"
#include "gameview/BoardViewLayer.h"
#include "graphics/Rect.h"

#include <cstdint>
#include <vector>

class Board;

class BoardView : public DrawHandler {
public:
    // reservedWidth: logical units kept free at the right (the heads-up panel).
    BoardView(Graphics* graphics, int32_t reservedWidth);
    BoardView(Graphics* graphics, Board* board, int32_t reservedWidth);
    ~BoardView() override;
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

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

    // Slots below count make the kept picture; 0 (at construction) draws
    // every slot every frame.
    void setCachedSlots(uint32_t count);
    // While off, the kept picture is neither shown nor taken: every slot is
    // drawn (a whole frame drawn so is the picture's reference).
    void setPictureUse(bool use) { m_pictureUse = use; }
    int32_t getPicture() const { return m_picture; }
    // Whether the last drawing showed the kept picture over the board's
    // rectangle, which then hides whatever lies under it.
    bool isPictureShown() const { return m_pictureShown; }
    // The board's rectangle in logical units: the layers' clip.
    Rect getBoardRect() const;

    bool draw(Application* app, Graphics* graphics) override;

private:
    struct Slot {
        RefPtr<BoardViewLayer> layer;
        uint8_t visible = 0;
    };

    void drawFrame(Application* app, Graphics* graphics);
    void drawSlot(size_t slot, Application* app, Graphics* graphics);

    Graphics* m_graphics;
    uint32_t m_cachedSlots = 0;
    int32_t m_picture = 0;
    bool m_pictureUse = true;
    bool m_pictureShown = false;
    Board* m_board = nullptr;
    std::vector<Slot> m_slots;
    BoardMetrics m_metrics;
    int32_t m_availableWidth;
    int32_t m_availableHeight;
};
