/*
 * Finds a layer by slot and returns it only if it has the type asked for, so callers need a single
 * null check.
 */
#include "gameview/FaderSlots.h"

#include "gameview/BoardView.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/SolidBackgroundLayer.h"

namespace {

// getLayer does not check its slot, so the range test must come first; an empty slot passes
// through dynamic_cast as null.
template <class T> T* layerAt(BoardView* view, uint32_t slot) {
    if (view == nullptr || slot >= view->getSlotCount()) {
        return nullptr;
    }
    return dynamic_cast<T*>(view->getLayer(slot));
}

} // namespace

ImageBackgroundLayer* backgroundLayerAt(BoardView* view, uint32_t slot) {
    return layerAt<ImageBackgroundLayer>(view, slot);
}

SolidBackgroundLayer* veilLayer(BoardView* view) {
    return layerAt<SolidBackgroundLayer>(view, kVeilSlot);
}

OnboardBloopLayer* restingPiecesLayer(BoardView* view) {
    return layerAt<OnboardBloopLayer>(view, kRestingPiecesSlot);
}
