#pragma once
// Fades a level in over 500 ms: the veil (slot 2) comes up to half black and
// the resting pieces (slot 5) appear; then play begins through the host. The
// host and view are not owned; a dead visit token stops it untouched.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"

class BoardView;
class GameHost;

class DarkenFader : public UpdateHandler {
public:
    DarkenFader(GameHost* host, BoardView* view, ScreenVisit* visit)
        : m_host(host), m_view(view), m_visit(visit) {}
    void update(Application* app, uint32_t milliseconds) override;

private:
    GameHost* m_host;
    BoardView* m_view;
    RefPtr<ScreenVisit> m_visit;
};
