/*
 * Fills the board from the stored picture without drawing on the generator, and counts each full
 * danger meter before the base rules handle it.
 */
#include "tests/support/FixtureRules.h"

#include "tests/support/BoardFixture.h"

FixtureRules::FixtureRules(const GameParams& params, const std::vector<std::string>& picture)
    : SingleGameRules(params), m_picture(picture) {}

void FixtureRules::fillBoard(Game*, Board* board, MersenneTwister*) {
    ::fillBoard(*board, m_picture);
}

void FixtureRules::onDangerFull(GameServices* services, Game* game, Board* board,
                                MersenneTwister* rng) {
    ++m_dangerFull;
    SingleGameRules::onDangerFull(services, game, board, rng);
}
