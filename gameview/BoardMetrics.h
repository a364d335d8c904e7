#pragma once
// The fitted geometry of one board in the view's area, computed by
// BoardView::setBoard and handed to every layer. Board sizes are board units
// (64 per cell); the frame and origin are logical window units.

#include "core/Vector3.h"

struct BoardMetrics {
    float boardWidth = 0.0f;
    // The visible rows and the three rows of dead zone under them.
    float boardHeight = 0.0f;
    // Top-left corner of the dead zone.
    Vector3 deadzoneCorner;
    float areaX = 0.0f;
    float areaY = 0.0f;
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    Vector3 frameMargin;
    // Window units per board unit.
    float scale = 0.0f;
    float frameWidth = 0.0f;
    float frameHeight = 0.0f;
    // Top-left corner of the frame.
    Vector3 framePosition;
    // Where board point (0, 0) lands.
    Vector3 boardOrigin;
};
