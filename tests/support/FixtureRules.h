#pragma once
// Single Game rules whose board starts as a picture (see BoardFixture.h)
// instead of a random fill; size, danger limit and everything else come from
// the difficulty of the record.

#include "game/SingleGameRules.h"

#include <string>
#include <vector>

class FixtureRules : public SingleGameRules {
public:
    FixtureRules(const GameParams& params, const std::vector<std::string>& picture);

    void fillBoard(Game* game, Board* board, MersenneTwister* rng) override;
    int onDangerFullCalls() const { return m_dangerFull; }
    void onDangerFull(GameServices* services, Game* game, Board* board,
                      MersenneTwister* rng) override;

private:
    std::vector<std::string> m_picture;
    int m_dangerFull = 0;
};
