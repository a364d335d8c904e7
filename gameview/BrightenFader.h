#pragma once
// Lifts the dimming veil (slot 2) over 500 ms when a level is won, so the
// background shows clearly during the end of the level. finish() ends it at
// the next update. The view is not owned; a dead visit token stops it.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"

class BoardView;

class BrightenFader : public UpdateHandler {
public:
    BrightenFader(BoardView* view, ScreenVisit* visit) : m_view(view), m_visit(visit) {}
    void finish() { m_finish = 1; }
    void update(Application* app, uint32_t milliseconds) override;

private:
    BoardView* m_view;
    uint8_t m_finish = 0;
    RefPtr<ScreenVisit> m_visit;
};
