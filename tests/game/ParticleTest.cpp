// Bursts of particles: emission over time, puff rings, rock frames, the
// fireworks of a won level, and that none of it touches what a game plays.

#include "assets/Theme.h"
#include "gameview/effects/ClearPuffFactory.h"
#include "game/FireworkLauncher.h"
#include "gameview/effects/ImageParticle.h"
#include "gameview/effects/ParticleSystem.h"
#include "gameview/effects/RockExplodeFactory.h"
#include "gameview/effects/SpriteParticle.h"
#include "game/VecPath.h"
#include "graphics/Image.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// An image that has a size and nothing behind it, so particles can be laid out without loading a
// file.
class BlankImage : public Image {
public:
    BlankImage(int w, int h) : m_w(w), m_h(h) {}
    void finishLoad() override {}
    int getWidth() const override { return m_w; }
    int getHeight() const override { return m_h; }
    Vector3 getCenter() const override { return Vector3(m_w / 2.0f, m_h / 2.0f, 0.0f); }

private:
    int m_w;
    int m_h;
};

// A theme holding just the images a test puts in it. The map owns one reference to each image and
// gives it up in the destructor.
class ImageTheme : public Theme {
public:
    ~ImageTheme() override {
        for (auto& entry : m_images) {
            entry.second->release();
        }
    }
    void put(int slot, int w, int h) { m_images[slot] = new BlankImage(w, h); }
    // A slot that was never filled yields null, so the caller sees a theme lacking that image.
    Image* getImage(int slot) const override {
        const auto found = m_images.find(slot);
        return found != m_images.end() ? found->second : nullptr;
    }

private:
    std::map<int, Image*> m_images;
};

// Makes particles that live 500 ms and have no image, and counts them, so births can be compared
// with what the system reports.
class StillFactory : public ParticleFactory {
public:
    Particle* create() override {
        const RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
        path->addSegment(Vector3(10.0f, 0.0f, 0.0f));
        ++made;
        return new ImageParticle(path.get(), 500, nullptr, Color(1, 1, 1, 1));
    }
    int made = 0;
};

// The count is 24 * ms / 200 rounded down: 12 at 100 ms, 23 at 199 (23.88) and 24 at 200. The last
// particle is first counted at 200 but lives from 23 * 200 / 24 = 191, so its 500 ms run out at
// 691 and not at 700.
TEST(ParticleSystemTest, EmitsEvenlyAndEndsWithItsLastParticle) {
    TestApplication app;
    const RefPtr<StillFactory> factory = RefPtr<StillFactory>::adopt(new StillFactory);
    const RefPtr<ParticleSystem> system =
        RefPtr<ParticleSystem>::adopt(new ParticleSystem(factory.get(), Vector3(0, 0, 0), 24, 200));
    app.addUpdateHandler(system.get());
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
    // The system was registered with the application above, and finishing must also have
    // unregistered it.
    EXPECT_FALSE(system->isAttached());
}

TEST(ParticleFactoryTest, PuffsComeInRingsOfSixEachBluerThanTheLast) {
    MersenneTwister random;
    random.seed(3);
    const RefPtr<BlankImage> image = RefPtr<BlankImage>::adopt(new BlankImage(32, 32));
    ClearPuffFactory factory(image.get(), 64.0f, &random);
    std::vector<float> reds;
    for (int i = 0; i < 24; ++i) {
        const RefPtr<Particle> particle = RefPtr<Particle>::adopt(factory.create());
        // The cast holds only as long as the puff factory makes ImageParticles.
        reds.push_back(static_cast<ImageParticle*>(particle.get())->getColour().r);
    }
    EXPECT_FLOAT_EQ(reds[0], 1.0f);
    EXPECT_FLOAT_EQ(reds[5], 1.0f);
    EXPECT_NEAR(reds[23], 0.7f, 1e-5f);
    // Starts at one and adds one at each change of red. 24 puffs in rings of six give 4 only if
    // the red is exactly equal within a ring, hence the plain comparison of floats.
    int rings = 1;
    for (size_t i = 1; i < reds.size(); ++i) {
        rings += reds[i] != reds[i - 1] ? 1 : 0;
    }
    EXPECT_EQ(rings, 4);
}

TEST(ParticleFactoryTest, RocksRunThroughTheirThreeFrames) {
    ImageTheme theme;
    // 96 by 32 leaves room for three frames of 32 by 32 side by side.
    theme.put(121, 96, 32);
    MersenneTwister random;
    random.seed(5);
    RockExplodeFactory factory(&theme, &random);
    const RefPtr<Particle> rock = RefPtr<Particle>::adopt(factory.create());
    SpriteParticle* sprite = static_cast<SpriteParticle*>(rock.get());
    // Three frames share 800 ms, so the frame is 3 * ms / 800 rounded down. At 266 that is 0.9975,
    // still frame 0, and at 267 it is 1.001, frame 1. The last frame holds until 799, and the
    // update at 800 reports the end.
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

// Sounds from the fake theme, but none for the firework bangs.
class NoBangs : public SoundLookup {
public:
    explicit NoBangs(SoundLookup* inner) : m_inner(inner) {}
    // Slots 142 and 143 come back as null, and every other slot is passed on to the wrapped
    // lookup.
    Sound* soundForSlot(int slot) override {
        return slot == 142 || slot == 143 ? nullptr : m_inner->soundForSlot(slot);
    }

private:
    // Borrowed without taking a reference, so the wrapped lookup must outlive this one.
    SoundLookup* m_inner;
};

TEST(FireworkLauncherTest, SetsOffFiveOverThreeSecondsOnlyWithBothBangs) {
    PictureGame play({"1 2 3"});
    FireworkLauncher launcher(play.game.get(), 5, 3000);
    // Five launches over 3000 ms come one every 600 ms, each at the end of its interval: nothing
    // at 0 or 599, the first at 600, the fifth at exactly 3000.
    const struct {
        uint32_t ms;
        int32_t launched;
    } steps[] = {{0, 0}, {599, 0}, {600, 1}, {1200, 2}, {1799, 2}, {1800, 3}, {2400, 4}, {3000, 5}};
    for (const auto& s : steps) {
        launcher.update(play.app.get(), s.ms);
        EXPECT_EQ(launcher.getLaunched(), s.launched) << s.ms;
    }

    NoBangs quiet(play.app->getFakeTheme());
    play.game->setSoundLookup(&quiet);
    FireworkLauncher silent(play.game.get(), 5, 3000);
    // Jumps straight to 3000 ms, where the launcher above had set off all five, so a count of 0
    // can only come from the missing sounds.
    silent.update(play.app.get(), 3000);
    EXPECT_EQ(silent.getLaunched(), 0);
}

TEST(ParticleDeterminismTest, TheCosmeticSeedChangesNothingThatIsPlayed) {
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        GameRunSetup setup;
        setup.params.seed = 4242;
        setup.magicChance = 2000;
        // The two runs use cosmetic seeds 1 and 8 while the game seed stays at 4242, so any
        // difference between the dumps would come from the effects drawing on the game's own
        // random numbers or state.
        setup.cosmeticSeed = static_cast<uint32_t>(i * 7 + 1);
        GameRunner runner(setup);
        std::string error;
        // Must stop the test on failure: two runs that both failed early could leave equal dumps
        // and pass the comparison below.
        ASSERT_TRUE(runner.runAuto(40, 9, &dumps[i], &error)) << error;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

} // namespace

namespace {

TEST(ParticleOwnershipTest, PuffsJoinTheGameAndLeaveWithIt) {
    PictureGame play({"1 2 3"});
    ImageTheme* theme = new ImageTheme;
    theme->put(124, 32, 32);
    play.app->setTheme(theme);
    // The test gives up its own reference once the application has the theme.
    theme->release();
    const int before = play.app->getUpdateHandlerCount();
    play.game->spawnTransport(BloopDesc(1, 0), Vector3(100, 100, 0));
    ASSERT_EQ(play.game->getParticleSystems().size(), 1u);
    // Two steps are needed, because the first update counts as ms 0. The update in the 1 ms step
    // is the one that sees the 100 ms gone by, when 12 puffs are out.
    play.app->step(100);
    play.app->step(1);
    EXPECT_EQ(play.game->getParticleSystems()[0]->getEmitted(), 12u);
    EXPECT_GT(play.app->getUpdateHandlerCount(), before);
    play.game.reset();
    // Zero rather than the earlier count: the handlers the game had before the puffs must go with
    // it too.
    EXPECT_EQ(play.app->getUpdateHandlerCount(), 0);
}

TEST(ParticleOwnershipTest, FinishedBurstsArePurged) {
    PictureGame play({"1 2 3"});
    ImageTheme* theme = new ImageTheme;
    theme->put(124, 32, 32);
    play.app->setTheme(theme);
    theme->release();
    play.game->spawnTransport(BloopDesc(1, 0), Vector3(100, 100, 0));
    play.run(800);
    // A finished burst stays in the game's list, marked done, until purgeParticleSystems takes it
    // out.
    ASSERT_EQ(play.game->getParticleSystems().size(), 1u);
    EXPECT_TRUE(play.game->getParticleSystems()[0]->isDone());
    play.game->purgeParticleSystems();
    EXPECT_TRUE(play.game->getParticleSystems().empty());
}

} // namespace
