#pragma once
// The robot that walks from its post at the right to the cannon and back
// after every shot. A shot fired while it is away is delivered only when it
// is back. Owned by the Game; its position is relative to its drawing origin
// (W - 179.2, cy - 20) and only x changes. The destructor takes its mover
// and animator off the application, so neither outlives it.

#include "core/RefPtr.h"
#include "core/Vector3.h"

#include <cstdint>

class Game;
class RobotAnimator;
class RobotMover;

class RobotActor {
public:
    explicit RobotActor(Game* game);
    ~RobotActor();
    RobotActor(const RobotActor&) = delete;
    RobotActor& operator=(const RobotActor&) = delete;

    // direction 0 runs frames 0 to 6, any other 6 to 0.
    void animate(int32_t direction);
    void startWalk();

    int32_t getState() const { return m_state; }
    void setState(int32_t state) { m_state = state; }
    const Vector3& getPosition() const { return m_position; }
    void setPosition(const Vector3& position) { m_position = position; }
    bool isAtPost() const { return m_atPost != 0; }
    void setAtPost(bool atPost) { m_atPost = atPost ? 1 : 0; }
    bool isDeliveryPending() const { return m_deliveryPending != 0; }
    void setDeliveryPending(bool pending) { m_deliveryPending = pending ? 1 : 0; }
    int32_t getFrame() const { return m_frame; }
    void setFrame(int32_t frame) { m_frame = frame; }
    RobotMover* getMover() const { return m_mover.get(); }
    // Walks started so far.
    int32_t getWalkCount() const { return m_walks; }

private:
    Game* m_game;
    int32_t m_state = 1;
    Vector3 m_position;
    RefPtr<RobotMover> m_mover;
    RefPtr<RobotAnimator> m_animator;
    uint8_t m_atPost = 1;
    uint8_t m_deliveryPending = 0;
    int32_t m_frame = 0;
    int32_t m_walks = 0;
};
