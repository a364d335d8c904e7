#pragma once
// A game on a picture board, on a headless application, for the tests of
// the game model, the shot and the magic pieces.

#include "settings/Preferences.h"
#include "game/Game.h"
#include "game/GameParams.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/FixtureRules.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TestApplication.h"

#include <memory>
#include <string>
#include <vector>

struct PictureGame {
    explicit PictureGame(const std::vector<std::string>& picture, int32_t difficulty = 2,
                         int32_t magic = 0)
        : app(new TestApplication) {
        GameParams params;
        params.difficulty = difficulty;
        params.seed = 12345;
        app->getPreferences()->setValue(kPrefMagicChance, magic);
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, picture));
        game.reset(new Game(app.get(), &host, rules.get(), params.seed, 0));
        game->setSoundLookup(app->getFakeTheme());
        game->getCosmeticRandom()->seed(1);
        game->start();
    }

    Board* board() { return game->getBoard(); }
    RecordingSoundPlayer* sounds() { return app->getRecordingSoundPlayer(); }
    // Runs the clock in 16 ms steps.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) {
            app->step(16);
        }
    }

    std::unique_ptr<TestApplication> app;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    std::unique_ptr<Game> game;
};
