#pragma once
// A flat colour over the whole board, field and dead zone; the game screen's
// dimming veil is one.

#include "core/Color.h"
#include "gameview/BoardViewLayer.h"

class SolidBackgroundLayer : public BoardViewLayer {
public:
    explicit SolidBackgroundLayer(const Color& colour) : m_colour(colour) {}
    void setColour(const Color& colour) { m_colour = colour; }
    const Color& getColour() const { return m_colour; }
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    Color m_colour;
};
