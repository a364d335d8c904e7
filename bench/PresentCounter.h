#pragma once
// Counts the frames drawn. Every frame is one pass through the draw handlers
// on the application's renderer, ended by one present (of the whole window
// or of boxes of it); a pass over the frame sketch, which only looks at what
// would be drawn, is not one. The newest handler is drawn first, whatever
// the others cover, so added last it sees every pass.

#include "app/Application.h"
#include "app/DrawHandler.h"

class PresentCounter : public DrawHandler {
public:
    bool draw(Application* app, Graphics* graphics) override {
        if (graphics == app->getGraphics()) {
            ++m_count;
        }
        return false;
    }
    long count() const { return m_count; }

private:
    long m_count = 0;
};
