// The snapshot file read back from bytes made by hand: a header whose sides could not come from
// any board is refused before anything is allocated, whatever follows it.
#include "game/BoardSnapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

void appendInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

// A header, cellCount cell bytes (kind 1), then the rest of a sound file.
std::vector<uint8_t> snapshotBytes(int32_t rows, int32_t columns, size_t cellCount) {
    std::vector<uint8_t> bytes;
    appendInt32(bytes, rows);
    appendInt32(bytes, columns);
    bytes.insert(bytes.end(), cellCount, 1);
    bytes.insert(bytes.end(), {2, 3, 0}); // cannon, next, shifted
    appendInt32(bytes, 5 * 256);          // danger 5.0
    appendInt32(bytes, 20);               // danger limit
    appendInt32(bytes, 1234);             // score
    appendInt32(bytes, 624);              // generator index
    for (int i = 0; i < 624; ++i) {
        appendInt32(bytes, i);
    }
    return bytes;
}

class BoardSnapshotFileTest : public testing::Test {
protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        m_path = std::string(data != nullptr ? data : "/tmp") + "/snapshot-" +
                 std::to_string(::getpid()) + ".bin";
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    bool load(BoardSnapshot& snapshot, const std::vector<uint8_t>& bytes) {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return snapshot.load(String(m_path.c_str()));
    }

    std::string m_path;
};

TEST_F(BoardSnapshotFileTest, SidesNoBoardCouldHaveAreRefusedBeforeTheyAreMultiplied) {
    const struct {
        int32_t rows;
        int32_t columns;
    } hostile[] = {
        {46341, 46341}, // the product overflows 32 bits
        {65536, 65536}, // the product wraps to 0
        {-1, -4096},    {-1, 5},   {5, -1},  {0, 17},         {14, 0},
        {4097, 1},      {1, 4097}, {65, 64}, {2147483647, 2},
    };
    for (const auto& c : hostile) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        BoardSnapshot snapshot;
        EXPECT_FALSE(load(snapshot, snapshotBytes(c.rows, c.columns, 64)));
        EXPECT_FALSE(snapshot.hasData());
        EXPECT_EQ(snapshot.getRows(), 0);
    }

    // The largest board the limit allows, and an ordinary one, still load.
    for (const auto& size : {std::pair<int32_t, int32_t>{64, 64}, {14, 17}, {1, 4096}}) {
        BoardSnapshot snapshot;
        ASSERT_TRUE(load(snapshot, snapshotBytes(size.first, size.second,
                                                 size_t(size.first) * size_t(size.second))));
        EXPECT_EQ(snapshot.getRows(), size.first);
        EXPECT_EQ(snapshot.getColumns(), size.second);
        EXPECT_EQ(snapshot.kindAt(size.first - 1, size.second - 1), 1);
        EXPECT_EQ(snapshot.getScore(), 1234);
    }
}

} // namespace
