/*
 * Plays effects and music in real time through a player that writes to a wave file, then measures
 * that file. A session paces the updates by its own clock; finishing it destroys the player first,
 * and the capture is loaded after that. Script times and capture times run nearly but not exactly
 * together, so the tests either look for the first loud window or measure well inside a step.
 * Effects held by a test outlive the player, because the session is finished while the test still
 * has its reference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/RefPtr.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "sound/OggDecode.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/PlayerHarness.h"
#include "tests/sound/SoundTestMain.h"
#include "tests/sound/WavCapture.h"

// This binary runs with openal-soft's wave writer: what the player would have sent to the
// speakers lands in a file, read back once the player (which owns the device) is gone.
namespace {

// About 0.0032 of full scale; windows below it count as silence.
const double kSignalFloor = WavCapture::fromDb(-50.0);

// The index in this list is the tone number that the runs carry.
std::vector<double> steps() {
    return std::vector<double>(std::begin(kStepFrequencies), std::end(kStepFrequencies));
}

// Drives the player in real time from the moment it was made, as the main loop would: update
// every 5 ms, or not at all during a stall.
class Session {
public:
    // Members are built in the order they are declared, so the harness and its player exist before
    // the clock is read.
    Session() : m_start(std::chrono::steady_clock::now()) {}

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    // Takes a time on the session's clock, not a duration; if it has already passed, no update is
    // made.
    void runUntil(double seconds) {
        while (now() < seconds) {
            m_h.player().update();
            PlayerHarness::sleepFor(5);
        }
    }
    // The device goes on playing what is queued, but nothing refills the queue.
    void stallUntil(double seconds) {
        while (now() < seconds) {
            PlayerHarness::sleepFor(5);
        }
    }
    // Destroys the player, which closes the device and completes the file.
    WavCapture finish() {
        m_h.destroyPlayer();
        WavCapture capture;
        EXPECT_TRUE(capture.load(waveCapturePath())) << waveCapturePath();
        return capture;
    }

    PlayerHarness& harness() { return m_h; }
    ALSoundPlayer& player() { return m_h.player(); }

private:
    PlayerHarness m_h;
    std::chrono::steady_clock::time_point m_start;
};

// Sends a generated tone through the Ogg encoder and decoder, so the effect takes the path of a
// real asset. The sound comes back with its loading finished, ready to be played.
RefPtr<ALSound> oggEffect(ALSoundPlayer& player, float frequency, float seconds) {
    const EncodedOgg ogg = encodeOgg(toneSamples(frequency, seconds, 22050, 1), 1, 22050);
    RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(new ByteStream(ogg.bytes));
    DecodedSound decoded = decodeOggSound(stream.get());
    RefPtr<ALSound> sound = RefPtr<ALSound>::adopt(static_cast<ALSound*>(player.createSound(
        std::move(decoded.pcm), decoded.byteCount, decoded.channels, decoded.rate)));
    sound->finishLoad();
    return sound;
}

void addSteppedTrack(PlayerHarness& h) {
    h.addTrack("BGM/stepped.ogg", encodeOgg(steppedSamples(22050, 2), 2, 22050).bytes);
}

TEST(WaveEffects, AShortEffectSoundsForItsLength) {
    Session s;
    RefPtr<ALSound> sound = oggEffect(s.player(), 440.0f, 0.3f);
    // The silence ahead of the effect lets the first loud window mark its start.
    s.runUntil(0.2);
    s.player().playSound(sound.get(), Vector3(0, 0, 0));
    s.runUntil(0.8);
    const WavCapture capture = s.finish();
    const WavCapture::Activity active = capture.activity(kSignalFloor);
    // The count gives the time that was loud and the span gives first to last. Both must be near
    // 0.30 s, so an effect broken by a gap fails one of them.
    EXPECT_NEAR(active.windows * 0.010, 0.30, 0.03);
    EXPECT_NEAR(active.last - active.first, 0.30, 0.03);
}

TEST(WaveEffects, PositionPansLeftAndRight) {
    Session s;
    RefPtr<ALSound> sound = oggEffect(s.player(), 440.0f, 0.3f);
    s.runUntil(0.2);
    s.player().playSound(sound.get(), Vector3(-1, 0, 0));
    s.runUntil(0.8);
    s.player().playSound(sound.get(), Vector3(1, 0, 0));
    s.runUntil(1.4);
    const WavCapture capture = s.finish();
    // The effects start at about 0.2 and 0.8 s and last 0.3 s, so 0.75 s falls in the silence
    // between them.
    const WavCapture::Activity left = capture.activity(kSignalFloor, 0.0, 0.75);
    const WavCapture::Activity right = capture.activity(kSignalFloor, 0.75, 1.4);
    ASSERT_GT(left.windows, 10);
    ASSERT_GT(right.windows, 10);
    // 50 ms after the start and for 200 ms lies inside the 300 ms tone, clear of both its edges
    // and of any delay in starting.
    const double l1 = capture.rms(left.first + 0.05, 0.2, 0);
    const double r1 = capture.rms(left.first + 0.05, 0.2, 1);
    const double l2 = capture.rms(right.first + 0.05, 0.2, 0);
    const double r2 = capture.rms(right.first + 0.05, 0.2, 1);
    // The same limit seen from both sides: the near channel has at least four times the level of
    // the far one.
    EXPECT_GE(l1 / r1, 4.0);
    EXPECT_LE(l2 / r2, 0.25);
}

TEST(WaveEffects, VolumeScalesAndDisablingSilences) {
    Session s;
    RefPtr<ALSound> sound = oggEffect(s.player(), 440.0f, 0.3f);
    // Sets the reference to full volume, so that the ratio measured below is the later volume
    // itself, 0.25.
    s.player().setEffectsVolume(1.0f);
    s.runUntil(0.2);
    s.player().playSound(sound.get(), Vector3(0, 0, 0));
    s.runUntil(0.8);
    s.player().setEffectsVolume(0.25f);
    s.player().playSound(sound.get(), Vector3(0, 0, 0));
    s.runUntil(1.4);
    s.player().setEffectsEnabled(false);
    s.player().playSound(sound.get(), Vector3(0, 0, 0));
    s.runUntil(2.0);
    const WavCapture capture = s.finish();
    const WavCapture::Activity full = capture.activity(kSignalFloor, 0.0, 0.75);
    // Ends before the third playSound at 1.4 s, so sound leaking from the disabled effect cannot
    // pass as the quarter-volume one.
    const WavCapture::Activity quarter = capture.activity(kSignalFloor, 0.75, 1.35);
    ASSERT_GT(full.windows, 10);
    ASSERT_GT(quarter.windows, 10);
    const double ratio =
        capture.rms(quarter.first + 0.05, 0.2) / capture.rms(full.first + 0.05, 0.2);
    EXPECT_NEAR(ratio, 0.25, 0.025);
    // Had the disabled effect played, it would fill 0.3 s of this 0.6 s window, far above -60 dB,
    // which is 0.001 of full scale.
    EXPECT_LT(capture.rms(1.4, 0.6), WavCapture::fromDb(-60.0));
}

TEST(WaveMusic, GainStartsAtSevenTenthsAndFollowsTheVolume) {
    Session s;
    s.harness().addTrack("BGM/tone.ogg",
                         encodeOgg(toneSamples(440.0f, 3.0f, 22050, 2), 2, 22050).bytes);
    // No volume is set before 0.7 s, so the first window measures the gain the player starts with.
    // At 3 s the track outlasts the test, which keeps the loop seam out of the levels.
    s.player().playMusic("BGM/tone.ogg", true);
    s.runUntil(0.7);
    s.player().setMusicVolume(1.0f);
    s.runUntil(1.3);
    s.player().setMusicVolume(0.5f);
    s.runUntil(1.9);
    const WavCapture capture = s.finish();
    // The volume changes at 0.7 and 1.3 s. The windows 0.3-0.6, 0.9-1.2 and 1.5-1.8 stay at least
    // 0.1 s away from them, so no window mixes two gains.
    const double initial = capture.rms(0.3, 0.3);
    const double full = capture.rms(0.9, 0.3);
    const double half = capture.rms(1.5, 0.3);
    ASSERT_GT(full, kSignalFloor);
    EXPECT_NEAR(initial / full, 0.70, 0.035);
    EXPECT_NEAR(half / full, 0.50, 0.025);
}

TEST(WaveMusic, PauseIsSilentAndTheSameToneContinues) {
    Session s;
    addSteppedTrack(s.harness());
    s.player().playMusic("BGM/stepped.ogg", true);
    // Early enough to cut the first step, so tone 0 must be heard on both sides of the pause.
    s.runUntil(0.15);
    s.player().pauseMusic();
    s.runUntil(0.55);
    s.player().resumeMusic();
    s.runUntil(1.0);
    const WavCapture capture = s.finish();
    const std::vector<ToneRun> runs = toneRuns(capture, steps(), 0.0, 0.95, kSignalFloor);
    ASSERT_GE(runs.size(), 3u) << describeRuns(runs);
    // Leading silence before the first mix is not the pause.
    size_t i = runs[0].tone == -1 ? 1 : 0;
    ASSERT_LT(i + 2, runs.size()) << describeRuns(runs);
    EXPECT_EQ(runs[i].tone, 0) << describeRuns(runs);
    EXPECT_EQ(runs[i + 1].tone, -1) << describeRuns(runs);
    // The pause runs from 0.15 to 0.55 s. Runs are made of 30 ms windows, so the tolerance allows
    // about one window at each end.
    EXPECT_NEAR(runs[i + 1].end - runs[i + 1].start, 0.4, 0.07) << describeRuns(runs);
    EXPECT_EQ(runs[i + 2].tone, 0) << describeRuns(runs);
}

// Each run must be the step after the one before it (or, after a gap, the same step going on):
// a replayed stretch of music would go back.
void expectStepsInOrder(const std::vector<ToneRun>& runs, size_t minRuns) {
    // -1 until a tone has been heard; the first one must be step 0, the start of the track.
    int previous = -1;
    bool afterGap = false;
    size_t heard = 0;
    for (const ToneRun& run : runs) {
        if (run.tone < 0) {
            afterGap = previous >= 0;
            continue;
        }
        if (previous < 0) {
            EXPECT_EQ(run.tone, 0) << describeRuns(runs);
        } else if (afterGap && run.tone == previous) {
            // The step that the gap cut goes on.
        } else {
            // The remainder carries the order over the loop: step 0 is due after step 3.
            EXPECT_EQ(run.tone, (previous + 1) % 4) << describeRuns(runs);
        }
        previous = run.tone;
        afterGap = false;
        ++heard;
    }
    EXPECT_GE(heard, minRuns) << describeRuns(runs);
}

TEST(WaveMusic, LoopingTrackPlaysItsStepsInOrderWithoutAGap) {
    Session s;
    addSteppedTrack(s.harness());
    s.player().playMusic("BGM/stepped.ogg", true);
    s.runUntil(3.9);
    s.player().stopMusic();
    s.runUntil(4.0);
    const WavCapture capture = s.finish();
    // Stops short of stopMusic at 3.9 s, so the silence after it is not taken for a gap.
    const WavCapture::Activity active = capture.activity(kSignalFloor, 0.0, 3.85);
    ASSERT_GE(active.first, 0.0);
    // Every 10 ms window from the first sound to the stop carries music.
    EXPECT_EQ(active.windows, static_cast<int>(std::lround((active.last - active.first) / 0.010)));
    EXPECT_GT(active.last - active.first, 3.7);
    // Twelve runs are three full rounds of the four steps, so the order is checked across the loop
    // seam as well.
    expectStepsInOrder(toneRuns(capture, steps(), active.first, active.last, kSignalFloor), 12);
}

TEST(WaveMusic, TrackWithoutLoopSoundsForItsLength) {
    Session s;
    addSteppedTrack(s.harness());
    s.player().playMusic("BGM/stepped.ogg", false);
    s.runUntil(2.0);
    // By 2.0 s the track has played out. The playing flag must have dropped by itself, while the
    // name of the track stays.
    EXPECT_FALSE(s.player().isMusicPlaying());
    EXPECT_EQ(s.player().getCurrentMusic(), String("BGM/stepped.ogg"));
    const WavCapture capture = s.finish();
    const WavCapture::Activity active = capture.activity(kSignalFloor);
    EXPECT_NEAR(active.last - active.first, 4 * kStepSeconds, 0.05);
    expectStepsInOrder(toneRuns(capture, steps(), active.first, active.last, kSignalFloor), 4);
}

// 22050 Hz stereo: the queue holds 1.49 s, so a 0.8 s stall is covered and a 2 s one is not.
TEST(WaveMusic, StallsNeverReplayMusicAlreadyHeard) {
    Session s;
    addSteppedTrack(s.harness());
    s.player().playMusic("BGM/stepped.ogg", true);
    s.runUntil(0.5);
    // 0.8 s without updates is less than the queue holds; the second of updates that follows lets
    // it fill up again.
    s.stallUntil(1.3);
    s.runUntil(2.3);
    EXPECT_EQ(s.player().underrunCount(), 0);
    // The queue can last until about 2.3 + 1.49 = 3.8 s, so the music has run dry when updates
    // come back at 4.3 s. That must count as one underrun.
    s.stallUntil(4.3);
    // Recovery may print to stderr; the output is taken and dropped, as the count below is what
    // matters.
    testing::internal::CaptureStderr();
    s.runUntil(5.5);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.player().underrunCount(), 1);
    s.player().stopMusic();
    const WavCapture capture = s.finish();

    // Ends before the stop at 5.5 s, so the one silent run expected below is the long stall.
    const WavCapture::Activity active = capture.activity(kSignalFloor, 0.0, 5.45);
    const std::vector<ToneRun> runs =
        toneRuns(capture, steps(), active.first, active.last, kSignalFloor);
    int gaps = 0;
    for (const ToneRun& run : runs) {
        gaps += run.tone == -1 ? 1 : 0;
    }
    EXPECT_EQ(gaps, 1) << describeRuns(runs);
    // No gap during the first stall.
    for (const ToneRun& run : runs) {
        if (run.tone == -1) {
            EXPECT_GT(run.start, 2.3) << describeRuns(runs);
        }
    }
    // After the underrun the music has to go on with the same step or the next one; falling back
    // to an earlier step breaks the order.
    expectStepsInOrder(runs, 14);
}

} // namespace
