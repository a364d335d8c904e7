/*
 * Decodes one music track and two sound effects at the same time from a single package and checks
 * each result against vorbisfile. The loader thread decodes effects whole while the main thread
 * streams the track three times. They share two counters and a stop flag, all atomic, and the
 * verdict on the effects is read after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "assets/PackageFile.h"
#include "core/AssetIO.h"
#include "core/FileLoaderError.h"
#include "core/RefPtr.h"
#include "sound/OggDecode.h"
#include "sound/OggSoundStreamer.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/SoundPackage.h"

namespace {

std::vector<uint8_t> pcmOf(const DecodedSound& sound) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sound.pcm.get());
    return std::vector<uint8_t>(bytes, bytes + sound.byteCount);
}

// Music streams on the main thread while the loader thread decodes effects from the same
// package file; every read seeks the one shared file, so without the package's lock each would
// see the other's bytes.
TEST(PackageLock, MusicAndEffectsDecodeUnchangedFromTwoThreads) {
    const std::vector<uint8_t> track = encodeOgg(steppedSamples(22050, 2), 2, 22050).bytes;
    const std::vector<uint8_t> effectA =
        encodeOgg(toneSamples(700.0f, 0.4f, 22050, 1), 1, 22050).bytes;
    const std::vector<uint8_t> effectB =
        encodeOgg(toneSamples(1100.0f, 0.3f, 44100, 2), 2, 44100).bytes;
    RefPtr<PackageFile> package = makeSoundPackage(
        {{"Sounds/a.ogg", effectA}, {"BGM/track.ogg", track}, {"Sounds/b.ogg", effectB}});
    // The references are finished before the thread starts and only read afterwards, so they need
    // no lock.
    const std::vector<uint8_t> trackPcm = referenceDecode(track);
    const std::vector<uint8_t> pcmA = referenceDecode(effectA);
    const std::vector<uint8_t> pcmB = referenceDecode(effectB);

    std::atomic<bool> done(false);
    std::atomic<int> decodes(0);
    std::atomic<int> mismatches(0);
    std::thread loader([&] {
        // Needs both the stop flag and four decodes, so the effects are tested even if the music
        // finishes first.
        while (!done.load() || decodes.load() < 4) {
            for (const char* name : {"Sounds/a.ogg", "Sounds/b.ogg"}) {
                RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(package->open(name));
                try {
                    const std::vector<uint8_t> pcm = pcmOf(decodeOggSound(stream.get()));
                    // "Sounds/" has 7 characters, so index 7 is the letter that tells the two
                    // effects apart.
                    if (pcm != (name[7] == 'a' ? pcmA : pcmB)) {
                        ++mismatches;
                    }
                } catch (const FileLoaderError&) {
                    // An exception leaving the thread function would end the whole program, so a
                    // refused decode is counted as a mismatch.
                    ++mismatches;
                }
                ++decodes;
            }
        }
    });

    for (int pass = 0; pass < 3; ++pass) {
        RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(package->open("BGM/track.ogg"));
        OggSoundStreamer streamer;
        ASSERT_TRUE(streamer.open(stream.get()));
        std::vector<uint8_t> pcm;
        char chunk[4096];
        for (int got; (got = streamer.read(chunk, sizeof(chunk))) != 0;) {
            // Holes are not skipped here: the data is undamaged, so a gap means that wrong bytes
            // were read.
            ASSERT_GT(got, 0) << "the track decoded with a gap or an error";
            pcm.insert(pcm.end(), chunk, chunk + got);
        }
        EXPECT_TRUE(pcm == trackPcm) << "pass " << pass;
    }
    // Must come before the join, or the loader would never leave its loop.
    done.store(true);
    loader.join();
    EXPECT_EQ(mismatches.load(), 0) << "of " << decodes.load() << " effect decodes";
}

} // namespace
