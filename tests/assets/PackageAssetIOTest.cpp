/*
 * Checks the stream a package gives for one of its members, and the stream that wraps a plain
 * stdio file. The member stream must behave like a file of its own: reads count whole items, and
 * positions stay between 0 and the member's size although other members lie around it in the
 * package. Streams of one package share an underlying file, so closing one, or reading two from
 * different threads, must not disturb the others. Many steps start from the position the step
 * before them left, so their order matters.
 */
#include "assets/FileAssetIO.h"
#include "assets/PackageFile.h"
#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "tests/assets/PackageFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// A ten-byte member between two others, so that clamping and clipping have neighbours to leak.
class PackageAssetIOTest : public testing::Test {
protected:
    void SetUp() override {
        const TestPackage built =
            makeTestPackage({{"before", "<<<<<<<<"}, {"ten", "0123456789"}, {"after", ">>>>>>>>"}});
        m_package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("ten.bpk", built.m_bytes), built.m_signature));
        m_ten = RefPtr<AssetIO>::adopt(m_package->open("ten"));
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use m_ten without checking it.
        ASSERT_TRUE(m_ten);
    }

    RefPtr<PackageFile> m_package;
    RefPtr<AssetIO> m_ten;
};

TEST_F(PackageAssetIOTest, ReadsWholeItemsInsideTheMemberOnly) {
    char buffer[16] = {};
    EXPECT_EQ(0, m_ten->seek(5, AssetIO::kSeekSet));
    // Five bytes are left and an item is four, so one item is read. The position moves to 9 and
    // not to 10: the odd byte stays unread, and the next read finds it.
    EXPECT_EQ(1u, m_ten->read(buffer, 4, 2));
    EXPECT_EQ("5678", std::string(buffer, 4));
    EXPECT_EQ(9, m_ten->tell());
    EXPECT_EQ(1u, m_ten->read(buffer, 1, 5));
    EXPECT_EQ('9', buffer[0]);
    EXPECT_EQ(10, m_ten->tell());
    EXPECT_EQ(0u, m_ten->read(buffer, 1, 1));

    m_ten->seek(0, AssetIO::kSeekSet);
    EXPECT_EQ(0u, m_ten->read(buffer, 11, 1)) << "an item larger than what is left";
    // A read that yields no whole item must not move the position, otherwise the full read that
    // follows would come up short.
    EXPECT_EQ(0, m_ten->tell());
    EXPECT_EQ(1u, m_ten->read(buffer, 10, 1));
    EXPECT_EQ("0123456789", std::string(buffer, 10));
}

TEST_F(PackageAssetIOTest, SeeksClampIntoTheMemberAndStillReturnZero) {
    // Each row starts where the row above it ended, so rows cannot be reordered alone. 3 - 100
    // clamps to 0, 10 - 4 gives 6, and 6 + 2 gives 8. The last two rows add the 32-bit extremes to
    // 8 and then to 10; the first sum does not fit in 32 bits and must clamp to 10, not wrap to a
    // negative number.
    const struct {
        int32_t offset;
        int32_t whence;
        int32_t tell;
    } seeks[] = {
        {3, AssetIO::kSeekSet, 3},
        {-100, AssetIO::kSeekCur, 0},
        {100, AssetIO::kSeekEnd, 10},
        {-4, AssetIO::kSeekEnd, 6},
        {2, AssetIO::kSeekCur, 8},
        {7, 99, 8}, // an unknown origin leaves the position
        {std::numeric_limits<int32_t>::max(), AssetIO::kSeekCur, 10},
        {std::numeric_limits<int32_t>::min(), AssetIO::kSeekCur, 0},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(0, m_ten->seek(s.offset, s.whence)) << s.offset << "," << s.whence;
        EXPECT_EQ(s.tell, m_ten->tell()) << s.offset << "," << s.whence;
    }
    char c = 0;
    m_ten->seek(-1, AssetIO::kSeekEnd);
    ASSERT_EQ(1u, m_ten->read(&c, 1, 1));
    EXPECT_EQ('9', c);
}

TEST_F(PackageAssetIOTest, ByteCountsThatOverflowAreClippedNotWrapped) {
    char buffer[16];
    // 2^63 where size_t has 64 bits. As an item size it is larger than the member, so nothing is
    // read and the position stays at 0.
    const size_t huge = std::numeric_limits<size_t>::max() / 2 + 1;
    EXPECT_EQ(0u, m_ten->read(buffer, huge, 4));
    EXPECT_EQ(0, m_ten->tell());
    // 4 * huge wraps to 0 in 64 bits; it must still count as more than the ten bytes left.
    EXPECT_EQ(2u, m_ten->read(buffer, 4, huge));
    // Ten bytes hold two whole items of four, so the last two bytes remain unread.
    EXPECT_EQ(8, m_ten->tell());
    EXPECT_EQ("01234567", std::string(buffer, 8));
}

TEST_F(PackageAssetIOTest, CloseLeavesTheSharedFileOpenForOtherStreams) {
    EXPECT_EQ(0, m_ten->close());
    // Opened only after the close, so this read works only if the package still has its file.
    const RefPtr<AssetIO> after = RefPtr<AssetIO>::adopt(m_package->open("after"));
    char buffer[8];
    ASSERT_EQ(1u, after->read(buffer, 8, 1));
    EXPECT_EQ(">>>>>>>>", std::string(buffer, 8));
}

TEST(PackageAssetIOThreadsTest, TwoThreadsOnDifferentMembersSeeOnlyTheirOwnBytes) {
    const size_t kSize = 70000;
    std::string first(kSize, 0);
    std::string second(kSize, 0);
    for (size_t i = 0; i < kSize; ++i) {
        // Neighbouring bytes differ by 7 in one member and by 13 in the other, so a block from one
        // can never pass for a block of the other.
        first[i] = char(i * 7);
        second[i] = char(i * 13 + 1);
    }
    const TestPackage built = makeTestPackage({{"first", first}, {"second", second}});
    const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
        openTestPackage(writeTestFile("threads.bpk", built.m_bytes), built.m_signature));

    auto reader = [&package](const char* name, const std::string* expected, int* mismatches) {
        const RefPtr<AssetIO> io = RefPtr<AssetIO>::adopt(package->open(name));
        char buffer[97];
        for (int round = 0; round < 3000; ++round) {
            // Jumps about the member so that the two threads keep moving the shared file's
            // position. The remainder is at most 69902, and 69902 + 97 = 69999 stays inside the
            // 70000 bytes, so a full block is expected in each round. Round 9, for example, gives
            // 71271 % 69903 = 1368.
            const int32_t at = int32_t((round * 7919) % (kSize - sizeof buffer));
            io->seek(at, AssetIO::kSeekSet);
            if (io->read(buffer, sizeof buffer, 1) != 1 ||
                expected->compare(size_t(at), sizeof buffer, buffer, sizeof buffer) != 0) {
                ++*mismatches;
            }
        }
    };
    // One counter per thread, so no lock is needed. They are read only after both joins, which
    // also keep the package and strings alive while the threads use them.
    int firstMismatches = 0;
    int secondMismatches = 0;
    std::thread a(reader, "first", &first, &firstMismatches);
    std::thread b(reader, "second", &second, &secondMismatches);
    a.join();
    b.join();
    EXPECT_EQ(0, firstMismatches);
    EXPECT_EQ(0, secondMismatches);
}

TEST(FileAssetIOTest, ForwardsToStdioAndClosesOnce) {
    const std::string path = writeTestFile("plain.bin", {'a', 'b', 'c', 'd', 'e'});
    const RefPtr<AssetIO> io =
        RefPtr<AssetIO>::adopt(new FileAssetIO(std::fopen(path.c_str(), "rb")));
    EXPECT_EQ(0, io->seek(0, AssetIO::kSeekEnd));
    EXPECT_EQ(5, io->tell());
    EXPECT_EQ(0, io->seek(1, AssetIO::kSeekSet));
    char buffer[4] = {};
    // Four bytes are left after the seek to 1, so of three items of two bytes only two are
    // complete.
    EXPECT_EQ(2u, io->read(buffer, 2, 3));
    EXPECT_EQ("bcde", std::string(buffer, 4));
    EXPECT_EQ(0, io->close());
    // After the close a read must report zero items and not reach the closed FILE.
    EXPECT_EQ(0u, io->read(buffer, 1, 1));
    EXPECT_EQ(0, io->close()) << "a second close must not close the file again";
}

} // namespace
