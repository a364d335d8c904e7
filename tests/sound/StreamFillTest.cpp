/*
 * Feeds fillStreamBlock from a scripted source and checks how many bytes it places, how many reads
 * it makes and how much room it offers at each read. The source logs the requested lengths, which
 * the table test replays against the script afterwards. The last test looks at the bytes
 * themselves, to see that pieces land one after the other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "sound/SoundStreamer.h"
#include "sound/StreamFill.h"

namespace {

// Plays back a script of read results: a positive count writes that many bytes (each byte the
// number of the read that wrote it), anything else is returned as it is. After the script
// every read returns 0.
class ScriptedStreamer : public SoundStreamer {
public:
    explicit ScriptedStreamer(std::vector<int> script) : m_script(script.begin(), script.end()) {}

    // Fixed answers to satisfy the interface; the script drives read alone.
    bool open(AssetIO*) override { return true; }
    bool isOpen() const override { return true; }
    void getFormat(int& channels, int& rate) override {
        channels = 2;
        rate = 44100;
    }
    int rewind() override { return 0; }
    void close() override {}
    int read(char* buffer, int length) override {
        // Counted before use, so the first read marks its bytes with 1 and not with 0, the value
        // of untouched memory in a zeroed block.
        ++m_reads;
        m_asked.push_back(length);
        if (m_script.empty()) {
            return 0;
        }
        const int result = m_script.front();
        m_script.pop_front();
        if (result > 0) {
            // Writes the scripted count without comparing it with length, so a script must keep
            // its counts within the room that is left.
            std::memset(buffer, m_reads, static_cast<size_t>(result));
        }
        return result;
    }

    int m_reads = 0;
    std::vector<int> m_asked;

private:
    std::deque<int> m_script;
};

struct FillCase {
    const char* name;
    std::vector<int> script;
    int expectedBytes;
    int expectedReads;
};

// Puts the tail after the repeated value: repeat(kStreamHole, 5, {kStreamBlockBytes}) is five
// holes and then a full read, six results in all.
std::vector<int> repeat(int value, int times, std::vector<int> tail = {}) {
    std::vector<int> out(static_cast<size_t>(times), value);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

class StreamFillTable : public testing::TestWithParam<FillCase> {};

TEST_P(StreamFillTable, PlacesBytesUntilFullOrEnded) {
    const FillCase& c = GetParam();
    ScriptedStreamer streamer(c.script);
    std::vector<char> block(kStreamBlockBytes, 'x');

    EXPECT_EQ(fillStreamBlock(&streamer, block.data()), c.expectedBytes);
    EXPECT_EQ(streamer.m_reads, c.expectedReads);
    // Every read is offered exactly the space that is left, so nothing already placed is
    // overwritten and nothing runs past the block.
    int offered = kStreamBlockBytes;
    int placed = 0;
    size_t nextResult = 0;
    for (size_t i = 0; i < streamer.m_asked.size(); ++i) {
        EXPECT_EQ(streamer.m_asked[i], offered - placed) << "read " << i;
        const int result = nextResult < c.script.size() ? c.script[nextResult++] : 0;
        if (result > 0) {
            placed += result;
        }
    }
}

// The row short_reads_add_up depends on this being 16384: 4096 + 4096 + 8192 + 16384 fills a block
// of 32768 bytes.
const int kHalf = kStreamBlockBytes / 2;

// Sixteen holes in a row end a block, and data starts the count again. So 15 holes, half a block,
// 15 holes and the other half take 32 reads and fill it, while 100 bytes followed by 40 holes stop
// after 1 + 16 = 17 reads with the 100 bytes kept. After an error the 2000 bytes still in the
// script are not asked for.
INSTANTIATE_TEST_SUITE_P(
    Reads, StreamFillTable,
    testing::Values(FillCase{"one_full_read", {kStreamBlockBytes}, kStreamBlockBytes, 1},
                    FillCase{"short_reads_add_up", {4096, 4096, 8192, kHalf}, kStreamBlockBytes, 4},
                    FillCase{"end_after_a_short_read", {1000, 0}, 1000, 2},
                    FillCase{"immediate_end_is_empty", {0}, 0, 1},
                    FillCase{"error_ends_the_data", {1000, -1, 2000}, 1000, 2},
                    FillCase{"error_first_is_empty", {-1}, 0, 1},
                    FillCase{"few_holes_are_skipped", repeat(kStreamHole, 5, {kStreamBlockBytes}),
                             kStreamBlockBytes, 6},
                    FillCase{
                        "holes_reset_after_data",
                        repeat(kStreamHole, 15, repeat(kHalf, 1, repeat(kStreamHole, 15, {kHalf}))),
                        kStreamBlockBytes, 32},
                    FillCase{"sixteen_holes_in_a_row_end_it",
                             repeat(kStreamHole, 16, {kStreamBlockBytes}), 0, 16},
                    FillCase{"long_burst_after_data_keeps_the_data",
                             repeat(100, 1, repeat(kStreamHole, 40)), 100, 17}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(StreamFill, ByteOrderOfPiecesIsKept) {
    // Read 1 writes three bytes of value 1, read 2 writes two of value 2 and read 3 ends the data,
    // which leaves five of the eight bytes used.
    ScriptedStreamer streamer({3, 2, 0});
    char block[8] = {};
    ASSERT_EQ(fillStreamBlock(&streamer, block, sizeof(block)), 5);
    EXPECT_EQ(std::vector<char>(block, block + 5), (std::vector<char>{1, 1, 1, 2, 2}));
}

} // namespace
