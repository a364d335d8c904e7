#pragma once
// Lifts the incoming bubble from its depth up to the loader in 150 ms. The
// path is made from where the bubble is when the rise starts. The bubble
// clears its pointer when it goes away.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/VecPath.h"

class BubbleActor;
class Game;

class BloopBubbleStarter : public UpdateHandler {
public:
    BloopBubbleStarter(BubbleActor* bubble, Game* game) : m_bubble(bubble), m_game(game) {}
    void start();
    void update(Application*, uint32_t milliseconds) override;
    void forgetBubble() { m_bubble = nullptr; }

private:
    BubbleActor* m_bubble;
    RefPtr<VecPath> m_path;
    Game* m_game;
};
