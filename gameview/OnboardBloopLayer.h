#pragma once
// The pieces resting on the board, the two hidden overflow rows included,
// moved down with the ceiling press. Draws only kinds in its range (the game
// screen's 1 to 8, the editor's 1 to 12) and skips cells the spider carries.
// The alpha fades the pieces in and out between levels.

#include "assets/BloopSet.h"
#include "core/RefPtr.h"
#include "gameview/BoardViewLayer.h"

#include <cstdint>

class OnboardBloopLayer : public BoardViewLayer {
public:
    OnboardBloopLayer(BloopSet* set, uint8_t lowestKind, uint8_t highestKind)
        : m_set(set), m_lowestKind(lowestKind), m_highestKind(highestKind) {}
    void setAlpha(float alpha) { m_alpha = alpha; }
    float getAlpha() const { return m_alpha; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    RefPtr<BloopSet> m_set;
    uint8_t m_lowestKind;
    uint8_t m_highestKind;
    float m_alpha = 1.0f;
};
