#pragma once
// Sets off fireworks at random points of the field while a won level ends:
// count of them, evenly over duration ms, each with its own colour and bang.
// Without both bang sounds it sets off none. Each firework's sparks are the
// game's effects' to show. The game is not owned; it holds the launcher and
// takes it off the update list when it goes first.

#include "app/UpdateHandler.h"

#include <cstdint>

class Game;

class FireworkLauncher : public UpdateHandler {
public:
    FireworkLauncher(Game* game, int32_t count, uint32_t duration)
        : m_game(game), m_count(count), m_duration(duration) {}
    void update(Application*, uint32_t milliseconds) override;
    int32_t getLaunched() const { return m_launched; }

private:
    Game* m_game;
    int32_t m_count;
    int32_t m_launched = 0;
    uint32_t m_duration;
};
