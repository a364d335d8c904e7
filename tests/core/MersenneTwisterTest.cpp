/*
 * Checks the generator against std::mt19937 and against fixed values. Two instances that should be
 * in step are drawn from side by side, so a wrong seed, regeneration or restored state shows up as
 * an unequal draw. The state is a block of 624 words plus an index for the next draw, where 624
 * means that the block is regenerated first. Scaling is pinned on raw words through the static
 * functions, and nextInt and nextFloat are then held to those same functions.
 */
#include "core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(MersenneTwisterTest, MatchesTheReferenceSequence) {
    const uint32_t seeds[] = {0u, 1u, 5489u, 0xFFFFFFFFu};
    for (const uint32_t seed : seeds) {
        MersenneTwister ours(seed);
        std::mt19937 reference(seed);
        // A million draws regenerate the 624-word block about 1,600 times. FAIL leaves the test at
        // the first mismatch, so one fault gives one line.
        for (int i = 0; i < 1000000; ++i) {
            const uint32_t expected = reference();
            const uint32_t actual = ours.next();
            if (actual != expected) {
                FAIL() << "seed " << seed << " draw " << i << ": " << actual << " != " << expected;
            }
        }
    }
}

TEST(MersenneTwisterTest, UnseededGeneratorStartsAsSeed5489) {
    // The words handed in are zeros, so the outputs below can't come from them: the unseeded index
    // 625 makes the first next() seed with 5489 instead.
    std::vector<uint32_t> words(MersenneTwister::stateSize(), 0u);
    MersenneTwister unseeded(MersenneTwister::kIndexUnseeded, words.data());
    EXPECT_EQ(unseeded.getIndex(), 625);
    EXPECT_EQ(unseeded.next(), 3499211612u);
    EXPECT_EQ(unseeded.next(), 581869302u);
    MersenneTwister seeded(5489u);
    seeded.next();
    seeded.next();
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(unseeded.next(), seeded.next()) << i;
    }
}

TEST(MersenneTwisterTest, SeedingLeavesTheIndexAtRegenerate) {
    EXPECT_EQ(MersenneTwister(42u).getIndex(), 624);
    EXPECT_EQ(MersenneTwister().getIndex(), 624);
    EXPECT_EQ(MersenneTwister::stateSize(), 624u);
}

TEST(MersenneTwisterTest, CopyAndRestoreResumeTheSequence) {
    MersenneTwister original(20061224u);
    // 1000 draws end 376 words into the second block, so each copy below has to carry a half-used
    // block and its index, not just a seed.
    for (int i = 0; i < 1000; ++i) {
        original.next();
    }
    MersenneTwister copy(original);
    MersenneTwister assigned(1u);
    assigned = original;
    std::vector<uint32_t> words(MersenneTwister::stateSize());
    original.getState(words.data());
    MersenneTwister restored(7u);
    restored.setState(original.getIndex(), words.data());
    MersenneTwister constructed(original.getIndex(), words.data());

    for (int i = 0; i < 2000; ++i) {
        const uint32_t expected = original.next();
        ASSERT_EQ(copy.next(), expected) << i;
        ASSERT_EQ(assigned.next(), expected) << i;
        ASSERT_EQ(restored.next(), expected) << i;
        ASSERT_EQ(constructed.next(), expected) << i;
    }
}

TEST(MersenneTwisterTest, RestoredIndexOutsideTheStateRegenerates) {
    MersenneTwister source(99u);
    std::vector<uint32_t> words(MersenneTwister::stateSize());
    source.getState(words.data());
    // 626 is the first value above the unseeded mark 625, which is itself still accepted.
    const int32_t damaged[] = {-1, 626, 100000, INT32_MIN};
    for (const int32_t index : damaged) {
        MersenneTwister restored(index, words.data());
        EXPECT_EQ(restored.getIndex(), 624) << index;
        MersenneTwister expected(624, words.data());
        // 700 draws go past 624, so a second regeneration is compared as well.
        for (int i = 0; i < 700; ++i) {
            ASSERT_EQ(restored.next(), expected.next()) << index << " draw " << i;
        }
    }
}

TEST(MersenneTwisterTest, ScalingTable) {
    struct FloatCase {
        uint32_t raw;
        float value;
    };
    // Floats just below 2^32 are 256 apart: 0xFFFFFF7F rounds down to 0xFFFFFF00 and gives 1 -
    // 2^-24, while 0xFFFFFF80 is the tie that rounds up to 2^32 and gives exactly 1.
    const FloatCase floats[] = {
        {0u, 0.0f},          {0xFFFFFF7Fu, 0.99999994f}, {0xFFFFFF80u, 1.0f},
        {0xFFFFFFFFu, 1.0f}, {0x80000000u, 0.5f},
    };
    for (const FloatCase& c : floats) {
        EXPECT_EQ(MersenneTwister::scaleToFloat(c.raw), c.value) << std::hex << c.raw;
    }
    EXPECT_GT(MersenneTwister::scaleToFloat(1u), 0.0f);

    struct IntCase {
        uint32_t raw;
        uint32_t n;
        int32_t value;
    };
    const IntCase ints[] = {
        {0xFFFFFF7Fu, 10u, 9},
        // The float product rounds up to n; the draw stays below it.
        {0xFFFFFF80u, 10u, 9},
        {0xFFFFFFFFu, 10u, 9},
        {0xFFFFFF80u, 1u, 0},
        {0xFFFFFFFFu, 7u, 6},
        {0x80000000u, 10u, 5},
        // A product within range keeps its low 32 bits, as before.
        {0x80000000u, 0xFFFFFFFFu, INT32_MIN},
        {0u, 0u, 0},
        {0x80000000u, 0u, 0},
        {0xFFFFFFFFu, 0u, 0},
        {0u, 10u, 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(MersenneTwister::scaleToInt(c.raw, c.n), c.value)
            << std::hex << c.raw << " n " << std::dec << c.n;
    }
}

TEST(MersenneTwisterTest, DrawsConsumeOneOutputEachAndScaleIt) {
    MersenneTwister game(123456u);
    MersenneTwister raw(123456u);
    for (int i = 0; i < 10000; ++i) {
        // Even i still reach each n from 0 to 12, because 13 is odd. With n = 0 the result must be
        // 0 and one output must still be used up, or the two generators fall out of step.
        const uint32_t n = static_cast<uint32_t>(i % 13);
        if (i % 2 == 0) {
            const int32_t value = game.nextInt(n);
            ASSERT_EQ(value, MersenneTwister::scaleToInt(raw.next(), n));
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n == 0 ? 1 : static_cast<int32_t>(n));
        } else {
            const float value = game.nextFloat();
            ASSERT_EQ(value, MersenneTwister::scaleToFloat(raw.next()));
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
        }
    }
}

} // namespace
