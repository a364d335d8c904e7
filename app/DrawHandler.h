#pragma once

// Something that draws itself on every redraw. The application keeps its draw
// handlers newest first and draws the newest on top; each handler's depths are
// squeezed into its own slice of the -1..1 range, so a handler only orders its
// own quads. Held by the application's list through RefPtr.

#include "core/RefCounter.h"

class Application;
class Graphics;

class DrawHandler : public virtual RefCounter {
public:
    ~DrawHandler() override = default;

    // Returns true when the handler covers the whole picture: the older
    // handlers behind it are then not drawn this frame.
    virtual bool draw(Application* app, Graphics* graphics) = 0;
};
