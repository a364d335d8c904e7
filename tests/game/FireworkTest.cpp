// The fireworks of a won level, and that no burst touches what a game plays.

#include "game/FireworkLauncher.h"
#include "game/SoundLookup.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRunner.h"

#include <gtest/gtest.h>

namespace {

// Sounds from the fake theme, but none for the firework bangs.
class NoBangs : public SoundLookup {
public:
    // The inner lookup is borrowed, not owned, and must outlive this object.
    explicit NoBangs(SoundLookup* inner) : m_inner(inner) {}
    Sound* soundForSlot(int slot) const override {
        // A null sound is how a theme without the two bangs looks to the launcher; other slots
        // pass through.
        return slot == 142 || slot == 143 ? nullptr : m_inner->soundForSlot(slot);
    }

private:
    SoundLookup* m_inner;
};

TEST(FireworkLauncherTest, SetsOffFiveOverThreeSecondsOnlyWithBothBangs) {
    PictureGame play({"1 2 3"});
    // Five fireworks in 3000 ms means one at the end of each 600 ms: none at 599, the first at
    // 600, the fifth at 3000.
    FireworkLauncher launcher(play.game.get(), 5, 3000);
    const struct {
        uint32_t ms;
        int32_t launched;
    } steps[] = {{0, 0}, {599, 0}, {600, 1}, {1200, 2}, {1799, 2}, {1800, 3}, {2400, 4}, {3000, 5}};
    for (const auto& s : steps) {
        // The time is the total since the start, not the time since the last call.
        launcher.update(nullptr, s.ms);
        EXPECT_EQ(launcher.getLaunched(), s.launched) << s.ms;
    }

    NoBangs quiet(play.services->getFakeTheme());
    play.game->setSoundLookup(&quiet);
    FireworkLauncher silent(play.game.get(), 5, 3000);
    // By this time the first launcher had set off all five, so the 0 comes from the missing bangs.
    silent.update(nullptr, 3000);
    EXPECT_EQ(silent.getLaunched(), 0);
}

TEST(ParticleDeterminismTest, TheCosmeticSeedChangesNothingThatIsPlayed) {
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        GameRunSetup setup;
        setup.params.seed = 4242;
        setup.magicChance = 2000;
        // The runs use cosmetic seeds 1 and 8 while the game seed stays 4242, so a difference in
        // the dumps means that decoration drew from the game's own generator or changed its state.
        setup.cosmeticSeed = static_cast<uint32_t>(i * 7 + 1);
        GameRunner runner(setup);
        std::string error;
        ASSERT_TRUE(runner.runAuto(40, 9, &dumps[i], &error)) << error;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

} // namespace
