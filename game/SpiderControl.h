#pragma once
// The spider player's keys: the arrows or W, A, S, D aim the web, space
// swaps. It acts on the press (with key repeat off, one press is one step),
// whatever modifiers are held, and never consumes a key, so the cannon
// player's keys still reach the game screen. It acts only while its game
// runs: started, not paused and not ended. The spider is not owned.

#include "app/InputHandler.h"
#include "app/KeyCodes.h"

class Spider;

class SpiderControl : public InputHandler {
public:
    static constexpr int kKeyUp = KeyCodes::kUp;
    static constexpr int kKeyDown = KeyCodes::kDown;
    static constexpr int kKeyRight = KeyCodes::kRight;
    static constexpr int kKeyLeft = KeyCodes::kLeft;
    static constexpr int kKeySpace = KeyCodes::kSpace;

    explicit SpiderControl(Spider* spider) : m_spider(spider) {}
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;

private:
    Spider* m_spider;
};
