#pragma once
// A glass sphere holding one of the loader's pieces. The current bubble
// carries the loader piece from the loader to the cannon; the incoming one
// rises from below with the next piece. Owned by the Game; the position is
// relative to the loader's origin. The destructor takes its mover and
// starter off the application.

#include "core/RefPtr.h"
#include "core/Vector3.h"

#include <cstdint>

class BloopBubbleMover;
class BloopBubbleStarter;
class Game;

class BubbleActor {
public:
    explicit BubbleActor(Game* game);
    ~BubbleActor();
    BubbleActor(const BubbleActor&) = delete;
    BubbleActor& operator=(const BubbleActor&) = delete;

    void setPosition(const Vector3& position) { m_position = position; }
    const Vector3& getPosition() const { return m_position; }
    // Towards the cannon.
    void startMove();
    // From the current position up to the loader.
    void startRise();
    // At the cannon: the mover stops and the bubble counts as arrived.
    void finish();
    bool isArrived() const { return m_arrived != 0; }
    void setArrived() { m_arrived = 1; }
    int32_t getDepth() const { return m_depth; }
    BloopBubbleMover* getMover() const { return m_mover.get(); }

private:
    Vector3 m_position;
    Game* m_game;
    RefPtr<BloopBubbleMover> m_mover;
    RefPtr<BloopBubbleStarter> m_starter;
    int32_t m_arrived = 0;
    int32_t m_depth;
};
