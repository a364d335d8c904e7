/*
 * Tests OggSoundStreamer by streaming encoded tracks in chunks and comparing the PCM with
 * referenceDecode. The parameterised fixture runs the same checks over a plain file and over a
 * member inside a larger package. Each source is a function that opens the stream and may hand
 * back a FILE for the fixture to close. The remaining tests use a ByteStream to watch reads and
 * closes, and to feed in data that is not Ogg.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/FileAssetIO.h"
#include "assets/PackageAssetIO.h"
#include "core/RefPtr.h"
#include "core/Semaphore.h"
#include "sound/OggSoundStreamer.h"
#include "sound/OggSoundStreamerFactory.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"
#include "tests/support/ScratchFile.h"

namespace {

// The ASSERT macros return from the function they are in, so it must return void. A failure ends
// this helper, not its caller.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

// Skips holes, so damaged input would still be read to its end. The hole code is tested first so
// that it cannot be taken for the end or an error.
std::vector<uint8_t> readAll(SoundStreamer& streamer) {
    std::vector<uint8_t> out;
    char chunk[4096];
    for (;;) {
        const int got = streamer.read(chunk, sizeof(chunk));
        if (got == kStreamHole) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    return out;
}

// One track and where it came from; the streamer must give the same PCM over every kind of
// stream.
struct StreamSource {
    const char* name;
    // Opens the fixture as a new stream (count 1).
    AssetIO* (*open)(const std::vector<uint8_t>& ogg, FILE** keep, Semaphore* lock);
};

// Leaves keep alone, so m_package stays null and TearDown has no file to close.
AssetIO* openFile(const std::vector<uint8_t>& ogg, FILE**, Semaphore*) {
    const std::string path = scratchPath("track.ogg");
    writeFile(path, ogg);
    return new FileAssetIO(std::fopen(path.c_str(), "rb"));
}

// The track sits between two other members, so reading past its end would hand the decoder
// foreign bytes.
AssetIO* openPackageMember(const std::vector<uint8_t>& ogg, FILE** keep, Semaphore* lock) {
    // 5000 filler bytes put the track at offset 5000, so a stream that ignored its offset would
    // not find the track's first page.
    std::vector<uint8_t> package(5000, 0x4f);
    const int32_t offset = static_cast<int32_t>(package.size());
    package.insert(package.end(), ogg.begin(), ogg.end());
    // A real Ogg file follows, so an overrun would meet pages that still parse instead of failing
    // at once.
    const std::vector<uint8_t> after =
        encodeOgg(toneSamples(900.0f, 0.5f, 22050, 2), 2, 22050).bytes;
    package.insert(package.end(), after.begin(), after.end());
    const std::string path = scratchPath("package.bin");
    writeFile(path, package);
    *keep = std::fopen(path.c_str(), "rb");
    // The stream and the fixture use the same FILE. It goes out through keep because the fixture
    // closes it after the stream is gone.
    return new PackageAssetIO(*keep, lock, offset, static_cast<int32_t>(ogg.size()));
}

class OggStreamerOverStreams : public testing::TestWithParam<StreamSource> {
protected:
    void SetUp() override {
        m_ogg = encodeOgg(steppedSamples(22050, 2), 2, 22050).bytes;
        m_reference = referenceDecode(m_ogg);
        m_stream = RefPtr<AssetIO>::adopt(GetParam().open(m_ogg, &m_package, &m_lock));
        ASSERT_TRUE(m_streamer.open(m_stream.get()));
    }
    // The order matters: the streamer lets go of the stream, the stream is released, and only then
    // is the package file under it closed.
    void TearDown() override {
        m_streamer.close();
        m_stream = nullptr;
        if (m_package != nullptr) {
            std::fclose(m_package);
        }
    }

    std::vector<uint8_t> m_ogg;
    std::vector<uint8_t> m_reference;
    FILE* m_package = nullptr;
    // A count of 1 lets one holder in at a time. Declared before m_stream, the lock is also
    // destroyed after it.
    Semaphore m_lock{1};
    RefPtr<AssetIO> m_stream;
    OggSoundStreamer m_streamer;
};

TEST_P(OggStreamerOverStreams, DecodesTheWholeTrackAndEndsCleanly) {
    int channels = 0;
    int rate = 0;
    m_streamer.getFormat(channels, rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 22050);

    const std::vector<uint8_t> pcm = readAll(m_streamer);
    // Four steps of 0.3 s at 22050 Hz are 26460 frames, or 105840 bytes at 4 bytes per stereo
    // frame.
    ASSERT_EQ(pcm.size(), m_reference.size());
    EXPECT_TRUE(pcm == m_reference);
    // Every stepped frame, exactly.
    EXPECT_EQ(pcm.size(), static_cast<size_t>(4 * kStepSeconds * 22050 + 0.5) * 4);

    char chunk[64];
    // Asked twice, because the end must stay the end on later reads.
    EXPECT_EQ(m_streamer.read(chunk, sizeof(chunk)), 0);
    EXPECT_EQ(m_streamer.read(chunk, sizeof(chunk)), 0);
}

TEST_P(OggStreamerOverStreams, RewindStartsAgainAtTheFirstSample) {
    // Reading to the end first makes the rewind start from the finished state, not from the middle
    // of the track.
    std::vector<uint8_t> first = readAll(m_streamer);
    ASSERT_EQ(m_streamer.rewind(), 0);
    std::vector<uint8_t> again;
    char chunk[1024];
    while (again.size() < 8192) {
        const int got = m_streamer.read(chunk, sizeof(chunk));
        ASSERT_GT(got, 0);
        again.insert(again.end(), chunk, chunk + got);
    }
    // Reads may return any positive count and overshoot, so both sides are cut to 8192 bytes,
    // which is 2048 stereo frames.
    again.resize(8192);
    first.resize(8192);
    EXPECT_TRUE(again == first);
}

INSTANTIATE_TEST_SUITE_P(Streams, OggStreamerOverStreams,
                         testing::Values(StreamSource{"file", openFile},
                                         StreamSource{"package_member", openPackageMember}),
                         [](const testing::TestParamInfo<StreamSource>& info) {
                             return std::string(info.param.name);
                         });

TEST(OggStreamer, StaysInsideItsDataAndClosesItsStreamOnce) {
    const std::vector<uint8_t> ogg = encodeOgg(toneSamples(440.0f, 0.4f, 22050, 1), 1, 22050).bytes;
    ByteStream* raw = new ByteStream(ogg);
    const auto stats = raw->stats();
    RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(raw);
    {
        RefPtr<SoundStreamer> streamer =
            RefPtr<SoundStreamer>::adopt(OggSoundStreamerFactory().create());
        ASSERT_TRUE(streamer->open(stream.get()));
        EXPECT_TRUE(streamer->isOpen());
        readAll(*streamer);
        // furthest may equal the size but not pass it.
        EXPECT_LE(stats->furthest, ogg.size());
        streamer->close();
        EXPECT_FALSE(streamer->isOpen());
        EXPECT_EQ(stats->closes, 1);
    }
    // The streamer is destroyed by now, and that must not close the stream a second time.
    EXPECT_EQ(stats->closes, 1);
}

TEST(OggStreamer, RefusesWhatIsNotOggVorbis) {
    // An empty stream and one with no Ogg page mark must both be refused.
    const std::vector<std::vector<uint8_t>> inputs = {{}, std::vector<uint8_t>(3000, 0x5a)};
    for (const std::vector<uint8_t>& bytes : inputs) {
        RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(new ByteStream(bytes));
        OggSoundStreamer streamer;
        EXPECT_FALSE(streamer.open(stream.get())) << bytes.size() << " bytes";
        EXPECT_FALSE(streamer.isOpen());
        char chunk[16];
        // Reading after a failed open gives 0, like the end of a track.
        EXPECT_EQ(streamer.read(chunk, sizeof(chunk)), 0);
    }
}

} // namespace
