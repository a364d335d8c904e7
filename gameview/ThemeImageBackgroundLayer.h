#pragma once
// A theme picture filling the field with its aspect kept, drawn white. The
// theme is the application's, looked up at every drawing.

#include "gameview/BoardViewLayer.h"

#include <cstdint>

class ThemeImageBackgroundLayer : public BoardViewLayer {
public:
    explicit ThemeImageBackgroundLayer(int32_t themeImage) : m_themeImage(themeImage) {}
    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    int32_t m_themeImage;
};
