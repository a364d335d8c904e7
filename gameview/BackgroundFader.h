#pragma once
// Cross-fades to the next level's picture over 1000 ms: the picture goes into
// slot 1 at once, transparent, and comes up over slot 0; then it takes slot 0
// and a DarkenFader fades the level in. A null picture leaves the field
// without one. Host and view not owned; a dead visit token stops it.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"
#include "graphics/Image.h"

class BoardView;
class GameHost;

class BackgroundFader : public UpdateHandler {
public:
    BackgroundFader(GameHost* host, BoardView* view, Image* picture, ScreenVisit* visit);
    void update(Application* app, uint32_t milliseconds) override;

private:
    GameHost* m_host;
    BoardView* m_view;
    RefPtr<Image> m_picture;
    RefPtr<ScreenVisit> m_visit;
};
