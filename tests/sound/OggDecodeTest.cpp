/*
 * Encodes tones in memory, decodes them with decodeOggSound through a ByteStream, and compares the
 * PCM with what vorbisfile gives for the same bytes. One parameterised suite covers formats that
 * must decode in full, another covers input that must be refused. A separate test zeroes a page
 * and checks that the lost samples become silence at the end. The close count in the stream's
 * stats shows whether the decoder closed its input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "sound/OggDecode.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"

namespace {

// The count is read while the RefPtr still holds the stream, so a close seen here came from
// decodeOggSound and not from dropping the last reference.
DecodedSound decodeBytes(const std::vector<uint8_t>& bytes, int* closes = nullptr) {
    ByteStream* raw = new ByteStream(bytes);
    RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(raw);
    DecodedSound sound = decodeOggSound(stream.get());
    if (closes != nullptr) {
        *closes = raw->stats()->closes;
    }
    return sound;
}

std::vector<uint8_t> bytesOf(const DecodedSound& sound) {
    const uint8_t* pcm = reinterpret_cast<const uint8_t*>(sound.pcm.get());
    return std::vector<uint8_t>(pcm, pcm + sound.byteCount);
}

struct FormatCase {
    const char* name;
    int channels;
    int rate;
    float seconds;
};

class OggDecodeFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(OggDecodeFormats, GivesEveryFrameAtTheFilesRate) {
    const FormatCase& c = GetParam();
    const std::vector<float> samples = toneSamples(440.0f, c.seconds, c.rate, c.channels);
    const EncodedOgg ogg = encodeOgg(samples, c.channels, c.rate);
    int closes = 0;
    const DecodedSound sound = decodeBytes(ogg.bytes, &closes);
    const int frames = static_cast<int>(samples.size()) / c.channels;
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.rate, c.rate);
    // Two bytes per 16-bit sample: mono_22050 has 0.3 s * 22050 = 6615 frames, so 13230 bytes.
    EXPECT_EQ(sound.byteCount, frames * c.channels * 2);
    EXPECT_TRUE(bytesOf(sound) == referenceDecode(ogg.bytes));
    EXPECT_EQ(closes, 1);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, OggDecodeFormats,
                         testing::Values(FormatCase{"mono_22050", 1, 22050, 0.3f},
                                         FormatCase{"stereo_44100", 2, 44100, 0.25f},
                                         FormatCase{"mono_8000", 1, 8000, 0.5f}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OggDecode, DamagedFileKeepsItsClaimedLengthWithSilenceAtTheEnd) {
    const EncodedOgg clean = encodeOgg(toneSamples(440.0f, 3.0f, 22050, 1), 1, 22050);
    ASSERT_GE(clean.pageStarts.size(), 5u) << "too few pages to lose one in the middle";
    const std::vector<uint8_t> damaged = zeroMiddlePage(clean);
    const std::vector<uint8_t> cleanPcm = referenceDecode(clean.bytes);
    const std::vector<uint8_t> survived = referenceDecode(damaged);
    // Without a real loss the silent tail would be empty and the loop at the end would check
    // nothing.
    ASSERT_LT(survived.size(), cleanPcm.size()) << "the zeroed page should cost samples";

    const DecodedSound sound = decodeBytes(damaged);
    // The comparisons below read pcm without a bound of their own. This size, with survived being
    // shorter than cleanPcm, keeps them inside it.
    ASSERT_EQ(sound.byteCount, static_cast<int>(cleanPcm.size()));
    ASSERT_EQ(sound.byteCount % 2, 0);
    const std::vector<uint8_t> pcm = bytesOf(sound);
    // What decodes comes first, as vorbisfile gives it; the head equals the clean file.
    EXPECT_TRUE(std::equal(survived.begin(), survived.end(), pcm.begin()));
    // 4096 bytes are 2048 mono frames, under 0.1 s of a 3 s tone, so they lie well before the
    // zeroed page.
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + 4096, cleanPcm.begin()));
    for (size_t i = survived.size(); i < pcm.size(); ++i) {
        ASSERT_EQ(pcm[i], 0) << "byte " << i << " of the tail";
    }
}

// make is a function pointer, so a case's bytes are built when its test runs and not when the
// suite is registered.
struct RefusedCase {
    const char* name;
    std::vector<uint8_t> (*make)();
};

std::vector<uint8_t> threeChannels() {
    return encodeOgg(toneSamples(440.0f, 0.2f, 22050, 3), 3, 22050).bytes;
}
// One repeated byte can never form the "OggS" mark that starts an Ogg page.
std::vector<uint8_t> garbage() {
    return std::vector<uint8_t>(5000, 0xa7);
}
std::vector<uint8_t> empty() {
    return {};
}
// A valid file whose header promises more than a minute: the decoder must not size its buffer
// from it.
std::vector<uint8_t> tooLong() {
    // 488000 frames at 8000 Hz last 61 s, one second past the minute.
    return encodeOgg(std::vector<float>(8000 * 61, 0.0f), 1, 8000, 0.0f).bytes;
}

class OggDecodeRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(OggDecodeRefuses, WithBadDataAndClosesTheStream) {
    ByteStream* raw = new ByteStream(GetParam().make());
    const auto stats = raw->stats();
    RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(raw);
    // A missing throw is a non-fatal failure, so the close count below is still checked.
    try {
        decodeOggSound(stream.get());
        ADD_FAILURE() << "decoded";
    } catch (const FileLoaderError& error) {
        EXPECT_EQ(error, kFileLoaderBadData);
    }
    EXPECT_EQ(stats->closes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OggDecodeRefuses,
    testing::Values(RefusedCase{"three_channels", threeChannels}, RefusedCase{"garbage", garbage},
                    RefusedCase{"empty", empty}, RefusedCase{"longer_than_a_minute", tooLong}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
