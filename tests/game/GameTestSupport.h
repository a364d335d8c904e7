#pragma once
// A game on a picture board, on the fake game services, for the tests of
// the game model, the shot and the magic pieces.

#include "game/Game.h"
#include "game/GameParams.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/FixtureRules.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <memory>
#include <string>
#include <vector>

struct PictureGame {
    explicit PictureGame(const std::vector<std::string>& picture, int32_t difficulty = 2,
                         int32_t magic = 0)
        : services(new FakeGameServices) {
        GameParams params;
        params.difficulty = difficulty;
        params.seed = 12345;
        services->setMagicChance(magic);
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, picture));
        game.reset(new Game(services.get(), &host, rules.get(), params.seed, 0));
        game->getCosmeticRandom()->seed(1);
        game->start();
    }

    Board* board() { return game->getBoard(); }
    RecordingSoundPlayer* sounds() { return services->getRecordingSoundPlayer(); }
    // Runs the clock in 16 ms steps.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) {
            services->step(16);
        }
    }

    std::unique_ptr<FakeGameServices> services;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    std::unique_ptr<Game> game;
};
