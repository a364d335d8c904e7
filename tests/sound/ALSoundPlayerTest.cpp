/*
 * Drives the sound player through effects, music, stalls and teardown, and asks OpenAL for many of
 * the results instead of relying on the player's own answers. Each test starts from a fresh
 * PlayerHarness and takes its player from there. Effects are PCM tones from makeSound; music
 * mostly comes from fake tracks, whose statistics show how much was read and how often a stream
 * closed. Some cases sleep until real audio has run out, so tone lengths and sleeps must change
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "sound/StreamFill.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/PlayerHarness.h"

namespace {

// A mono tone of the given length, uploaded and ready to play.
RefPtr<ALSound> makeSound(ALSoundPlayer& player, float seconds, int rate = 22050) {
    // One 16-bit mono frame is 2 bytes, hence frames * 2 below: 0.05 s at 22050 Hz gives 1102
    // frames and 2204 bytes.
    const int frames = static_cast<int>(seconds * rate);
    std::unique_ptr<int16_t[]> pcm(new int16_t[frames]);
    for (int i = 0; i < frames; ++i) {
        pcm[i] = static_cast<int16_t>(8000.0 * std::sin(i * 0.1));
    }
    RefPtr<ALSound> sound = RefPtr<ALSound>::adopt(
        static_cast<ALSound*>(player.createSound(std::move(pcm), frames * 2, 1, rate)));
    // Without the upload the sound has no buffer, and playSound would start nothing.
    sound->finishLoad();
    return sound;
}

int sourceState(ALuint source) {
    // Zero is none of OpenAL's source states, so a query that fails cannot pass for playing,
    // paused or stopped.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

int countEffects(ALSoundPlayer& player, int state) {
    int count = 0;
    for (int i = 0; i < ALSoundPlayer::kEffectSourceCount; ++i) {
        count += sourceState(player.getEffectSource(i)) == state ? 1 : 0;
    }
    return count;
}

TEST(ALSoundPlayerSetUp, SourcesAndListenerStartAsDesigned) {
    PlayerHarness h;
    ALSoundPlayer& player = h.player();
    ASSERT_FALSE(player.isSilent());

    ALfloat gain = 0;
    alGetSourcef(player.getMusicSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.7f);
    for (int i = 0; i < ALSoundPlayer::kEffectSourceCount; ++i) {
        const ALuint source = player.getEffectSource(i);
        ALfloat rolloff = 0, reference = 0, maxDistance = 0;
        ALint relative = -1;
        alGetSourcef(source, AL_ROLLOFF_FACTOR, &rolloff);
        alGetSourcef(source, AL_REFERENCE_DISTANCE, &reference);
        alGetSourcef(source, AL_MAX_DISTANCE, &maxDistance);
        alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
        EXPECT_FLOAT_EQ(rolloff, 2.0f);
        EXPECT_FLOAT_EQ(reference, 0.7f);
        EXPECT_FLOAT_EQ(maxDistance, 1.0f);
        EXPECT_EQ(relative, AL_FALSE);
    }
    // Six floats: the forward vector, then the up vector. The listener looks down -z from z = 1,
    // so an effect at the origin is one unit away, exactly the maximum distance checked above.
    ALfloat orientation[6] = {};
    ALfloat position[3] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(std::vector<float>(orientation, orientation + 6),
              (std::vector<float>{0, 0, -1, 0, 1, 0}));
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(player.getCurrentMusic(), String(""));
    EXPECT_TRUE(player.isMusicEnabled());
    EXPECT_TRUE(player.isEffectsEnabled());
}

// Seven long tones and a short one fill all eight sources, so the next call finds none free. The
// drop is proved by buffer: no source may hold the one that belongs to the ninth sound.
TEST(ALSoundPlayerEffects, NinthEffectIsDroppedAndAFreedSourceIsReused) {
    PlayerHarness h;
    ALSoundPlayer& player = h.player();
    RefPtr<ALSound> longSound = makeSound(player, 2.0f);
    RefPtr<ALSound> shortSound = makeSound(player, 0.05f);
    RefPtr<ALSound> other = makeSound(player, 2.0f);

    for (int i = 0; i < 7; ++i) {
        player.playSound(longSound.get(), Vector3(0, 0, 0));
    }
    player.playSound(shortSound.get(), Vector3(0, 0, 0));
    player.playSound(other.get(), Vector3(0, 0, 0));
    EXPECT_EQ(countEffects(player, AL_PLAYING), 8);
    for (int i = 0; i < ALSoundPlayer::kEffectSourceCount; ++i) {
        ALint buffer = 0;
        alGetSourcei(player.getEffectSource(i), AL_BUFFER, &buffer);
        EXPECT_NE(static_cast<ALuint>(buffer), other->getBuffer()) << "the ninth took source " << i;
    }

    // 250 ms outlasts the 50 ms tone but not the 2 s ones, so only source 7, which got the short
    // tone, can be free.
    PlayerHarness::sleepFor(250);
    const ALuint freed = player.getEffectSource(7);
    ASSERT_EQ(sourceState(freed), AL_STOPPED);
    player.playSound(other.get(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(sourceState(freed), AL_PLAYING);
    ALint buffer = 0;
    alGetSourcei(freed, AL_BUFFER, &buffer);
    EXPECT_EQ(static_cast<ALuint>(buffer), other->getBuffer());
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(freed, AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST(ALSoundPlayerEffects, DisablingStopsPlayingAndPausedEffectsUntilEnabled) {
    PlayerHarness h;
    ALSoundPlayer& player = h.player();
    RefPtr<ALSound> sound = makeSound(player, 2.0f);
    player.playSound(sound.get(), Vector3(0, 0, 0));
    player.playSound(sound.get(), Vector3(0, 0, 0));
    alSourcePause(player.getEffectSource(1));
    ASSERT_EQ(sourceState(player.getEffectSource(1)), AL_PAUSED);

    player.setEffectsEnabled(false);
    EXPECT_EQ(countEffects(player, AL_PLAYING) + countEffects(player, AL_PAUSED), 0);
    player.playSound(sound.get(), Vector3(0, 0, 0));
    EXPECT_EQ(countEffects(player, AL_PLAYING), 0);

    player.setEffectsEnabled(true);
    player.playSound(sound.get(), Vector3(0, 0, 0));
    // A count of one shows that enabling revives neither the stopped effects nor the one requested
    // while effects were off.
    EXPECT_EQ(countEffects(player, AL_PLAYING), 1);
}

TEST(ALSoundPlayerEffects, VolumeReachesEveryEffectSourceAndMusicHasItsOwn) {
    PlayerHarness h;
    ALSoundPlayer& player = h.player();
    player.setEffectsVolume(0.25f);
    player.setMusicVolume(0.5f);
    for (int i = 0; i < ALSoundPlayer::kEffectSourceCount; ++i) {
        ALfloat gain = 0;
        alGetSourcef(player.getEffectSource(i), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.25f) << "source " << i;
    }
    ALfloat music = 0;
    alGetSourcef(player.getMusicSource(), AL_GAIN, &music);
    EXPECT_FLOAT_EQ(music, 0.5f);
}

TEST(ALSoundPlayerEffects, NullAndNotYetUploadedSoundsPlayNothing) {
    PlayerHarness h;
    ALSoundPlayer& player = h.player();
    player.playSound(nullptr, Vector3(0, 0, 0));
    std::unique_ptr<int16_t[]> pcm(new int16_t[100]());
    // 100 mono samples are 200 bytes. finishLoad is left out on purpose, so the sound has no
    // buffer and must be ignored just like null.
    RefPtr<Sound> pending = RefPtr<Sound>::adopt(player.createSound(std::move(pcm), 200, 1, 22050));
    player.playSound(pending.get(), Vector3(0, 0, 0));
    EXPECT_EQ(countEffects(player, AL_PLAYING), 0);
}

TEST(ALSoundPlayerEffects, UploadFreesTheSamplesAndKeepsTheFormat) {
    PlayerHarness h;
    std::unique_ptr<int16_t[]> pcm(new int16_t[2000]());
    RefPtr<ALSound> sound = RefPtr<ALSound>::adopt(
        static_cast<ALSound*>(h.player().createSound(std::move(pcm), 4000, 2, 44100)));
    EXPECT_TRUE(sound->hasSamples());
    EXPECT_EQ(sound->getBuffer(), 0u);
    // The samples and the buffer trade places here: before the call the samples are held and the
    // buffer is 0, afterwards the reverse.
    sound->finishLoad();
    EXPECT_FALSE(sound->hasSamples());
    ASSERT_NE(sound->getBuffer(), 0u);
    ALint size = 0, channels = 0, frequency = 0;
    alGetBufferi(sound->getBuffer(), AL_SIZE, &size);
    alGetBufferi(sound->getBuffer(), AL_CHANNELS, &channels);
    alGetBufferi(sound->getBuffer(), AL_FREQUENCY, &frequency);
    EXPECT_EQ(size, 4000);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(frequency, 44100);
}

class MusicTable : public testing::TestWithParam<MusicCase> {};

// Each case runs its script on a fresh harness, then compares flags, queue length and source state
// with what it lists. A negative queued leaves the queue length unchecked. paused is tested before
// playing, so a paused case expects AL_PAUSED whatever its playing flag says.
TEST_P(MusicTable, LeavesTheExpectedState) {
    const MusicCase& c = GetParam();
    PlayerHarness h;
    c.actions(h);
    expectMusicFlags(h, c);
    if (c.queued >= 0) {
        EXPECT_EQ(h.queuedBuffers(), c.queued);
    }
    const int state = h.musicState();
    if (c.paused) {
        EXPECT_EQ(state, AL_PAUSED);
    } else if (c.playing) {
        EXPECT_EQ(state, AL_PLAYING);
    } else {
        EXPECT_NE(state, AL_PLAYING);
    }
    EXPECT_EQ(h.player().underrunCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, MusicTable, testing::ValuesIn(musicTable()),
                         [](const testing::TestParamInfo<MusicCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

struct BadTrack {
    const char* name;
    const char* path;
};

class BadTracks : public testing::TestWithParam<BadTrack> {};

// Good music plays first, so the failing playMusic has a streamer and queued buffers to clear
// away: the close count must reach 1 and the queue 0. The same track must then start again.
TEST_P(BadTracks, LeaveThePlayerIdleWithOneLineAndTheNextTrackPlays) {
    PlayerHarness h;
    h.addTrack("BGM/garbage.ogg", std::vector<uint8_t>(4000, 0x33));
    h.addTrack("BGM/x.mp3", std::vector<uint8_t>(4000, 0x33));
    h.addTrack("BGM/three.ogg", encodeOgg(toneSamples(440.0f, 0.5f, 22050, 3), 3, 22050).bytes);
    h.addFakeTrack("BGM/good.fake", fakeTrack(5.0));
    ALSoundPlayer& player = h.player();
    player.playMusic("BGM/good.fake", true);

    testing::internal::CaptureStderr();
    player.playMusic(GetParam().path, true);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 can match only at the start, so this is a prefix check; the reason
    // after the colon may vary.
    EXPECT_EQ(err.rfind("sound: cannot play music '" + std::string(GetParam().path) + "': ", 0), 0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(player.getCurrentMusic(), String(""));
    EXPECT_FALSE(player.isMusicPlaying());
    EXPECT_FALSE(player.hasStreamer());
    EXPECT_EQ(h.queuedBuffers(), 0);
    EXPECT_EQ(h.fake().closes, 1);
    player.update();

    player.playMusic("BGM/good.fake", false);
    EXPECT_TRUE(player.isMusicPlaying());
    EXPECT_EQ(h.queuedBuffers(), 4);
    EXPECT_EQ(h.musicState(), AL_PLAYING);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BadTracks,
    testing::Values(BadTrack{"empty_path", ""}, BadTrack{"missing_member", "BGM/missing.ogg"},
                    BadTrack{"no_decoder", "BGM/x.mp3"}, BadTrack{"garbage", "BGM/garbage.ogg"},
                    BadTrack{"three_channels", "BGM/three.ogg"}),
    [](const testing::TestParamInfo<BadTrack>& info) { return std::string(info.param.name); });

// 22050 Hz stereo: a buffer lasts 0.37 s, the queue about 1.5 s.
TEST(ALSoundPlayerUnderrun, ShortStallIsCoveredAndLongOneRefillsWithFreshMusic) {
    PlayerHarness h;
    h.addFakeTrack("BGM/slow.fake", fakeTrack(30.0, 2, 22050));
    ALSoundPlayer& player = h.player();
    player.playMusic("BGM/slow.fake", true);
    player.update();

    // 0.8 s uses up two buffers (0.74 s) and leaves the third playing, so update only has to top
    // the queue up to four.
    PlayerHarness::sleepFor(800);
    player.update();
    EXPECT_EQ(player.underrunCount(), 0);
    EXPECT_EQ(h.queuedBuffers(), 4);

    // Longer than the whole queue, so the source runs dry before the next update.
    PlayerHarness::sleepFor(2000);
    // framesRead is not reset by a rewind, so the difference counts just the refill: 4 * 32768
    // bytes at 4 bytes per stereo frame is 32768 frames.
    const long before = h.fake().framesRead;
    testing::internal::CaptureStderr();
    player.update();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.underrunCount(), 1);
    EXPECT_EQ(err, "sound: music underrun\n");
    // Restarting the dry queue would replay music already heard; four new buffers come instead.
    EXPECT_EQ(h.fake().framesRead - before, 4 * kStreamBlockBytes / 4);
    EXPECT_EQ(h.queuedBuffers(), 4);
    EXPECT_EQ(h.musicState(), AL_PLAYING);
    EXPECT_TRUE(player.isMusicPlaying());
}

TEST(ALSoundPlayerUnderrun, TrackThatEndsDuringTheStallStops) {
    PlayerHarness h;
    // Just over the queue: the refill after the stall finds the end.
    h.addFakeTrack("BGM/short.fake", "channels=2 rate=22050 frames=33000");
    ALSoundPlayer& player = h.player();
    // The first queue takes 4 * 8192 = 32768 of the 33000 frames, leaving 232, about 10 ms of
    // music, for the update after the stall.
    player.playMusic("BGM/short.fake", false);
    PlayerHarness::sleepFor(2000);
    testing::internal::CaptureStderr();
    player.update();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.underrunCount(), 1);
    EXPECT_FALSE(player.isMusicPlaying());
    // The path stays when a track ends by itself, whereas a failed open clears it.
    EXPECT_EQ(std::string(player.getCurrentMusic().c_str()), "BGM/short.fake");
}

struct TeardownCase {
    const char* name;
    bool soundsFirst;
};

class Teardown : public testing::TestWithParam<TeardownCase> {};

// At log level 2 the audio library warns on stderr (unbuffered) about every failing call and
// about every buffer or source still alive when the device closes.
TEST_P(Teardown, LeavesNothingBehindWhileMusicAndEffectsPlay) {
    // Capture starts before the harness exists and is read after the inner scope has destroyed it,
    // so anything logged during setup and final shutdown is included.
    testing::internal::CaptureStderr();
    {
        PlayerHarness h;
        h.addFakeTrack("BGM/a.fake", fakeTrack(5.0));
        ALSoundPlayer& player = h.player();
        std::vector<RefPtr<ALSound>> sounds;
        for (int i = 0; i < 3; ++i) {
            sounds.push_back(makeSound(player, 2.0f));
            player.playSound(sounds.back().get(), Vector3(0, 0, 0));
        }
        // One sound never uploaded, one uploaded but never played.
        std::unique_ptr<int16_t[]> pcm(new int16_t[100]());
        sounds.push_back(RefPtr<ALSound>::adopt(
            static_cast<ALSound*>(player.createSound(std::move(pcm), 200, 1, 22050))));
        sounds.push_back(makeSound(player, 0.1f));
        alSourcePause(player.getEffectSource(1));
        player.playMusic("BGM/a.fake", true);
        h.runFor(60);
        ASSERT_EQ(h.musicState(), AL_PLAYING);

        // In the second order the sounds, uploaded or not, are released with the player already
        // gone, which must neither raise an OpenAL error nor leave a buffer alive.
        if (GetParam().soundsFirst) {
            sounds.clear();
            h.destroyPlayer();
        } else {
            h.destroyPlayer();
            sounds.clear();
        }
        EXPECT_EQ(h.fake().closes, 1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("alSetError"), std::string::npos) << log;
    EXPECT_EQ(log.find("Deleted"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Orders, Teardown,
                         testing::Values(TeardownCase{"sounds_before_player", true},
                                         TeardownCase{"sounds_after_player", false}),
                         [](const testing::TestParamInfo<TeardownCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
