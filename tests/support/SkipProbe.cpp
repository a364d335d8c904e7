// A test program of two cases, one that skips and one that passes, linked
// as every window test program is (with NoSkipUnderCi.cpp), for the skip
// rule's own test to run with and without CI=true.

#include <gtest/gtest.h>

TEST(SkipProbe, Skips) {
    GTEST_SKIP() << "the probe's own reason";
}

TEST(SkipProbe, Passes) {
    SUCCEED();
}
