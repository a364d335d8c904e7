#pragma once
// The board-view slots the faders work on, and typed access to their layers
// (null when the slot holds something else).

#include <cstdint>

class BoardView;
class ImageBackgroundLayer;
class OnboardBloopLayer;
class SolidBackgroundLayer;

constexpr uint32_t kCurrentBackgroundSlot = 0;
constexpr uint32_t kIncomingBackgroundSlot = 1;
constexpr uint32_t kVeilSlot = 2;
constexpr uint32_t kRestingPiecesSlot = 5;

ImageBackgroundLayer* backgroundLayerAt(BoardView* view, uint32_t slot);
SolidBackgroundLayer* veilLayer(BoardView* view);
OnboardBloopLayer* restingPiecesLayer(BoardView* view);
