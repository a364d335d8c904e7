// Memory running out while a sound effect is decoded: the decode gives up with std::bad_alloc
// (the loader thread's failure for that file) and closes its stream, leaving nothing open behind.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "core/RefPtr.h"
#include "sound/OggDecode.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"
#include "tests/support/AllocationHook.h"

namespace {

TEST(OggDecodeMemory, AFailedSampleBufferClosesTheStreamAndThrowsBadAlloc) {
    // Two seconds of stereo at 44100 Hz: 352800 bytes of samples.
    const EncodedOgg ogg = encodeOgg(toneSamples(440.0f, 2.0f, 44100, 2), 2, 44100);
    ByteStream* raw = new ByteStream(ogg.bytes);
    const RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(raw);
    AllocationFailure::failFrom(256u << 10);
    EXPECT_THROW(decodeOggSound(stream.get()), std::bad_alloc);
    AllocationFailure::disarm();
    EXPECT_EQ(AllocationFailure::refused(), 1);
    EXPECT_EQ(raw->stats()->closes, 1);

    // With memory back the same bytes decode.
    ByteStream* again = new ByteStream(ogg.bytes);
    const RefPtr<AssetIO> second = RefPtr<AssetIO>::adopt(again);
    EXPECT_EQ(decodeOggSound(second.get()).byteCount, 352800);
}

} // namespace
