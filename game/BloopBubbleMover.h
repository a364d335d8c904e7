#pragma once
// Carries the current bubble from the loader to the cannon at 1600 units per
// second; on arrival the game may load the cannon (which destroys the
// bubble). The bubble clears its pointer when it goes away.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/TravelPath.h"

class BubbleActor;
class Game;

class BloopBubbleMover : public UpdateHandler {
public:
    BloopBubbleMover(BubbleActor* bubble, Game* game);
    void update(Application*, uint32_t milliseconds) override;
    void forgetBubble() { m_bubble = nullptr; }
    float getDuration() const { return m_path->getDuration(); }

private:
    BubbleActor* m_bubble;
    RefPtr<TravelPath> m_path;
    Game* m_game;
};
