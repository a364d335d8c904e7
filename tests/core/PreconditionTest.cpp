/*
 * Runs the failing calls in child processes and matches what they print before they die.
 */
#include "core/Precondition.h"
#include "core/String.h"

#include <gtest/gtest.h>

namespace {

class PreconditionTest : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary afresh for each death, so the child doesn't start
    // from a fork of a process with threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PreconditionTest, FailureNamesItselfAndAborts) {
    EXPECT_DEATH(preconditionFailed("kind outside 0..12"),
                 "^Bloopland: precondition failed: kind outside 0\\.\\.12\n");
    EXPECT_DEATH(bloopRequire(false, "a null handler"),
                 "Bloopland: precondition failed: a null handler");
    bloopRequire(true, "never printed");
}

TEST_F(PreconditionTest, StringsTooLongForTheirBlockAbort) {
    // length + 13 would wrap in 32 bits.
    EXPECT_DEATH(String("x", 0xFFFFFFF3u), "out of memory");
    // 0xFFFFFFFE + 13 wraps to 11, a size that an allocator would grant.
    EXPECT_DEATH(String("x", 0xFFFFFFFEu), "out of memory");
}

} // namespace
