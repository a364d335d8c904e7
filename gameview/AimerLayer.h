#pragma once
// The aiming line: the path a piece fired now would take, bouncing off the
// side walls up to the ceiling or the first piece in its way, as a 10-unit
// line pulsing between half-transparent red and yellow. The trace is cached
// and redone when the aim has moved since the last drawing, and at once when
// the board changes (through a listener on the game's board). The game is
// not owned.

#include "core/Color.h"
#include "core/RefPtr.h"
#include "game/BoardChangedHandler.h"
#include "game/VecPath.h"
#include "gameview/BoardViewLayer.h"

#include <cstdint>

class Game;

class AimerLayer : public BoardViewLayer {
public:
    explicit AimerLayer(Game* game);
    ~AimerLayer() override;
    AimerLayer(const AimerLayer&) = delete;
    AimerLayer& operator=(const AimerLayer&) = delete;

    // Leaves the old game's board listeners and joins the new one's.
    void setGame(Game* game);
    void recompute();
    VecPath* getPath() const { return m_path.get(); }
    int32_t getTraceCount() const { return m_traces; }

    // Red at 0 ms, yellow at 1000 ms, red again at 2000 ms.
    static Color pulseColour(uint32_t ticks);

    void draw(Application* app, Graphics* graphics, Board* board,
              const BoardMetrics* metrics) override;

private:
    Game* m_game = nullptr;
    float m_tracedAngle;
    RefPtr<VecPath> m_path;
    RefPtr<BoardChangedHandler> m_listener;
    int32_t m_traces = 0;
};
