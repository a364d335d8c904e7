// The harness fixes the wall clock through the settings' seconds clock, and
// the game's cosmetic generator (faces, drift, puffs, fireworks) is seeded
// from that same clock: two runs with one setting draw the same, another
// setting draws differently.

#include "tests/gameview/harness/WindowHarness.h"

#include "core/MersenneTwister.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The generator as the game first has it: seeded and not yet drawn from
// (nothing cosmetic happens before the board has faded in).
std::vector<uint32_t> firstDraws(uint32_t wallSeconds) {
    WindowHarnessOptions options;
    options.wallSeconds = wallSeconds;
    WindowHarness harness(options);
    harness.start();
    EXPECT_TRUE(harness.runUntil([&harness] { return harness.inGame(); }, 10000));
    if (harness.game() == nullptr) {
        return {};
    }
    MersenneTwister copy = *harness.game()->getCosmeticRandom();
    EXPECT_EQ(copy.getIndex(), MersenneTwister::kIndexRegenerate);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(copy.next());
    }
    return draws;
}

std::vector<uint32_t> expectedDraws(uint32_t seed) {
    MersenneTwister reference(seed);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(reference.next());
    }
    return draws;
}

TEST(HarnessSeed, TheCosmeticGeneratorFollowsTheSecondsClock) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        GTEST_SKIP() << "needs an X display";
    }
    const std::vector<uint32_t> seven = firstDraws(7);
    EXPECT_EQ(seven, expectedDraws(7));
    const std::vector<uint32_t> later = firstDraws(1700000000u);
    EXPECT_EQ(later, expectedDraws(1700000000u));
    EXPECT_NE(seven, later);
}

} // namespace
