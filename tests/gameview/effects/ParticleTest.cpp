// Bursts of particles: emission over time, puff rings, rock frames, and
// the effects a game asks for, which join and leave the application's lists
// with it.

#include "assets/ThemeSlots.h"
#include "game/BonusTally.h"
#include "game/Game.h"
#include "game/VecPath.h"
#include "gameview/AppGameServices.h"
#include "gameview/effects/ClearPuffFactory.h"
#include "gameview/effects/ImageParticle.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "gameview/effects/RockExplodeFactory.h"
#include "gameview/effects/SpriteParticle.h"
#include "settings/Preferences.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/FixtureRules.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests bursts at two levels. The first tests drive a system or a single particle by hand, passing
// absolute times to update so that an edge can be pinned to one millisecond. This factory serves
// them with plain particles that need no picture and no random draws, and counts what it makes.
// The later tests share a fixture that wires a started game, its effects and the headless
// application together; there time moves only through the application's passes, and the handler
// counts and the effects' list of systems show what joined and what left.
class StillFactory : public ParticleFactory {
public:
    Particle* create() override {
        const RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
        path->addSegment(Vector3(10.0f, 0.0f, 0.0f));
        ++made;
        return new ImageParticle(path.get(), 500, nullptr, kWhite);
    }
    int made = 0;
};

TEST(ParticleSystemTest, EmitsEvenlyAndEndsWithItsLastParticle) {
    TestApplication app;
    const RefPtr<StillFactory> factory = RefPtr<StillFactory>::adopt(new StillFactory);
    const RefPtr<ParticleSystem> system =
        RefPtr<ParticleSystem>::adopt(new ParticleSystem(factory.get(), Vector3(0, 0, 0), 24, 200));
    app.addUpdateHandler(system.get());
    // The count follows 24 * ms / 200 rounded down: 12 at 100, 23 at 199 (23.88) and 24 at 200.
    // The last birth falls at 23 * 200 / 24 = 191, between two updates, and with a life of 500 ms
    // the system ends at 691, not at 700.
    const struct {
        uint32_t ms;
        uint32_t emitted;
        bool done;
    } steps[] = {{0, 0, false},    {100, 12, false}, {199, 23, false},
                 {200, 24, false}, {690, 24, false}, {691, 24, true}};
    for (const auto& s : steps) {
        system->update(&app, s.ms);
        EXPECT_EQ(system->getEmitted(), s.emitted) << s.ms;
        EXPECT_EQ(system->isDone(), s.done) << s.ms;
    }
    // The last one was born at 191 ms.
    EXPECT_EQ(factory->made, 24);
    // Nothing here takes the system off the list, so it must have left by itself on finishing. The
    // test's own reference keeps it valid for these checks.
    EXPECT_FALSE(system->isAttached());
}

TEST(ParticleFactoryTest, PuffsComeInRingsOfSixEachBluerThanTheLast) {
    const RefPtr<FakeImage> image = RefPtr<FakeImage>::adopt(new FakeImage(32, 32));
    ClearPuffFactory factory(image.get(), 64.0f);
    std::vector<float> reds;
    for (int i = 0; i < 24; ++i) {
        const RefPtr<Particle> particle = RefPtr<Particle>::adopt(factory.create());
        // The cast is unchecked and holds only while the factory makes ImageParticles.
        reds.push_back(static_cast<ImageParticle*>(particle.get())->getColour().r);
    }
    EXPECT_FLOAT_EQ(reds[0], 1.0f);
    EXPECT_FLOAT_EQ(reds[5], 1.0f);
    EXPECT_NEAR(reds[23], 0.7f, 1e-5f);
    // Counts runs of equal red, starting at one for the first run, so 24 puffs in sixes give 4.
    // The comparison is exact: puffs of one ring must carry the very same value, or the ring would
    // count twice.
    int rings = 1;
    for (size_t i = 1; i < reds.size(); ++i) {
        rings += reds[i] != reds[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(rings, 4);
}

TEST(ParticleFactoryTest, RocksRunThroughTheirThreeFrames) {
    PictureTheme theme;
    theme.setImage(kImageRocks, 96, 32);
    MersenneTwister random;
    random.seed(5);
    RockExplodeFactory factory(&theme, &random);
    const RefPtr<Particle> rock = RefPtr<Particle>::adopt(factory.create());
    SpriteParticle* sprite = static_cast<SpriteParticle*>(rock.get());
    // Three frames share a life of 800 ms, so the frame is ms * 3 / 800 rounded down: 266 gives 0
    // (0.9975), 267 gives 1, 533 still 1 and 534 gives 2. At 800 update returns true, which ends
    // the rock.
    const struct {
        uint32_t ms;
        int32_t frame;
    } steps[] = {{0, 0}, {266, 0}, {267, 1}, {533, 1}, {534, 2}, {799, 2}};
    for (const auto& s : steps) {
        EXPECT_FALSE(rock->update(s.ms));
        EXPECT_EQ(sprite->currentFrame(), s.frame) << s.ms;
    }
    EXPECT_TRUE(rock->update(800));
}

} // namespace

namespace {

// A started game on a picture board with the game screen's effects, on the
// headless application.
struct EffectsGame {
    // The order matters: the rules come before the game that takes them, and the effects after it,
    // since they draw on the game's cosmetic generator. The effects are set before the game
    // starts. The theme holds the puff's picture alone, which the burst counts below rely on.
    EffectsGame() : services(&app) {
        GameParams params;
        params.difficulty = 2;
        params.seed = 12345;
        app.getPreferences()->setValue(kPrefMagicChance, 0);
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, {"1 2 3"}));
        game.reset(new Game(&services, &host, rules.get(), params.seed, 0));
        game->setSoundLookup(app.getFakeTheme());
        effects.reset(new ParticleEffects(&app, game->getCosmeticRandom()));
        game->setEffects(effects.get());
        game->start();
        PictureTheme* theme = new PictureTheme;
        theme->setImage(kImagePuff, 32, 32);
        app.setTheme(theme);
        theme->release();
    }
    // Passes are whole 16 ms steps, so the time is rounded up: 800 is exactly 50 passes, while
    // 8100 takes 507 and runs 8112 ms.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 16) {
            app.step(16);
        }
    }

    TestApplication app;
    AppGameServices services;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    // Declared before the game, which ends every burst when it goes.
    std::unique_ptr<ParticleEffects> effects;
    std::unique_ptr<Game> game;
};

TEST(ParticleOwnershipTest, PuffsJoinTheGameAndLeaveWithIt) {
    EffectsGame play;
    const int before = play.app.getUpdateHandlerCount();
    play.game->spawnTransport(BloopDesc(1, 0), Vector3(100, 100, 0));
    // An assertion that stops the test, as the first system is indexed below.
    ASSERT_EQ(play.effects->getSystems().size(), 1u);
    play.app.step(100);
    play.app.step(1);
    EXPECT_EQ(play.effects->getSystems()[0]->getEmitted(), 12u);
    EXPECT_GT(play.app.getUpdateHandlerCount(), before);
    // The effects object outlives this reset, so its systems must leave because the game went, not
    // because their owner did.
    play.game.reset();
    EXPECT_EQ(play.app.getUpdateHandlerCount(), 0);
    EXPECT_TRUE(play.effects->getSystems().empty());
}

TEST(ParticleOwnershipTest, FinishedBurstsArePurged) {
    EffectsGame play;
    play.game->spawnTransport(BloopDesc(1, 0), Vector3(100, 100, 0));
    play.run(800);
    // A finished system stays in the list until purge is called; the passes alone do not remove
    // it.
    ASSERT_EQ(play.effects->getSystems().size(), 1u);
    EXPECT_TRUE(play.effects->getSystems()[0]->isDone());
    play.effects->purge();
    EXPECT_TRUE(play.effects->getSystems().empty());
}

// Without its picture a puff or a firework shows nothing; a Stone's rocks
// and smoke always run, as they draw on the cosmetic generator either way.
TEST(ParticleEffectsTest, EachBurstMakesItsSystemsWhenItsPictureIsThere) {
    EffectsGame play;
    const Color white(1, 1, 1, 1);
    play.effects->burst(GameEffects::Burst::kFirework, Vector3(), white);
    EXPECT_EQ(play.effects->getSystems().size(), 0u);
    play.effects->burst(GameEffects::Burst::kStoneBlast, Vector3(), white);
    // The counts add up, since no pass or purge runs between the bursts: none, then two for the
    // Stone, then one more for the puff.
    EXPECT_EQ(play.effects->getSystems().size(), 2u);
    play.effects->burst(GameEffects::Burst::kClearPuff, Vector3(), white);
    EXPECT_EQ(play.effects->getSystems().size(), 3u);
    play.effects->clear();
    EXPECT_TRUE(play.effects->getSystems().empty());
    // The game is still there, so the systems were the only update handlers on the list.
    EXPECT_EQ(play.app.getUpdateHandlerCount(), 0);
}

// The tally's panel stands on the draw list from the win until the tally
// ends, and goes with the game when that goes first.
TEST(ParticleEffectsTest, TheTallysPanelIsDrawnWhileTheTallyRuns) {
    for (const bool gameGoesFirst : {false, true}) {
        SCOPED_TRACE(gameGoesFirst);
        EffectsGame play;
        const int32_t before = play.app.getDrawHandlerCount();
        play.game->win();
        ASSERT_NE(play.game->getBonusTally(), nullptr);
        EXPECT_EQ(play.app.getDrawHandlerCount(), before + 1);
        if (gameGoesFirst) {
            play.game.reset();
        } else {
            play.run(8100);
            EXPECT_EQ(play.host.levelWonCalls(), 1);
        }
        EXPECT_EQ(play.app.getDrawHandlerCount(), before);
    }
}

} // namespace
