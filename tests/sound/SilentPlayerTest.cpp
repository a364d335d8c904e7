/*
 * Runs the player on a back end that cannot open, and checks that it still behaves like a player
 * with sound in all but the output. It must say once that sound is off, keep the music flags,
 * report bad tracks and let sounds and player be destroyed in either order. The notice is printed
 * while the harness is being built, so the tests capture stderr around that construction before
 * they look at anything else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/PlayerHarness.h"

// This binary runs with a back end that does not exist, as on a machine without a sound card.
namespace {

TEST(SilentPlayer, SaysOnceThatSoundIsOff) {
    testing::internal::CaptureStderr();
    PlayerHarness h;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(h.player().isSilent());
    EXPECT_EQ(err, "sound: no audio device; sound is off\n");

    // A second capture covers the whole script, so a notice repeated by a later call would show up
    // here.
    testing::internal::CaptureStderr();
    h.addFakeTrack("BGM/a.fake", fakeTrack(1.0));
    h.player().playMusic("BGM/a.fake", true);
    h.player().update();
    h.player().pauseMusic();
    h.player().resumeMusic();
    h.player().setMusicVolume(0.3f);
    h.player().setEffectsVolume(0.3f);
    h.player().setEffectsEnabled(false);
    h.player().stopMusic();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

class SilentMusicTable : public testing::TestWithParam<MusicCase> {};

// The same scripts as with a device, less those that wait for the queue to play out.
TEST_P(SilentMusicTable, KeepsTheFlagsAPlayerWithSoundWouldHave) {
    const MusicCase& c = GetParam();
    testing::internal::CaptureStderr();
    PlayerHarness h;
    // Ends the capture as well as dropping the notice; gtest allows one stderr capture at a time,
    // and the script may start its own.
    testing::internal::GetCapturedStderr();
    c.actions(h);
    expectMusicFlags(h, c);
}

std::vector<MusicCase> untimedRows() {
    std::vector<MusicCase> rows;
    for (const MusicCase& c : musicTable()) {
        if (!c.timed) {
            rows.push_back(c);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SilentMusicTable, testing::ValuesIn(untimedRows()),
                         [](const testing::TestParamInfo<MusicCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SilentPlayer, ReportsBadTracksAsWithSound) {
    testing::internal::CaptureStderr();
    PlayerHarness h;
    testing::internal::GetCapturedStderr();
    // 4000 bytes of 0x33 open as a stream but hold no Ogg page, so this path fails later than the
    // missing one does.
    h.addTrack("BGM/garbage.ogg", std::vector<uint8_t>(4000, 0x33));
    const std::vector<std::string> paths = {"", "BGM/missing.ogg", "BGM/x.mp3", "BGM/garbage.ogg"};
    for (const std::string& path : paths) {
        testing::internal::CaptureStderr();
        h.player().playMusic(path.c_str(), true);
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 can match at the start alone, which makes this a prefix test; the
        // reason after the colon may differ from path to path.
        EXPECT_EQ(err.rfind("sound: cannot play music '" + path + "': ", 0), 0u) << err;
        EXPECT_FALSE(h.player().isMusicPlaying());
        EXPECT_EQ(h.player().getCurrentMusic(), String(""));
    }
}

struct SoundOrder {
    const char* name;
    bool soundsFirst;
};

class SilentSounds : public testing::TestWithParam<SoundOrder> {};

TEST_P(SilentSounds, FinishFreesTheSamplesAndSoundsMayOutliveThePlayer) {
    testing::internal::CaptureStderr();
    PlayerHarness h;
    testing::internal::GetCapturedStderr();
    std::vector<RefPtr<ALSound>> sounds;
    for (int i = 0; i < 3; ++i) {
        // 1000 zeroed 16-bit samples are the 2000 bytes passed as the length below.
        std::unique_ptr<int16_t[]> pcm(new int16_t[1000]());
        sounds.push_back(RefPtr<ALSound>::adopt(
            static_cast<ALSound*>(h.player().createSound(std::move(pcm), 2000, 1, 22050))));
    }
    sounds[0]->finishLoad();
    sounds[1]->finishLoad();
    // Without a device finishLoad makes no buffer but still lets the samples go. The third sound
    // is not finished, so the destruction below meets both states.
    EXPECT_EQ(sounds[0]->getBuffer(), 0u);
    EXPECT_FALSE(sounds[0]->hasSamples());
    EXPECT_TRUE(sounds[2]->hasSamples());
    h.player().playSound(sounds[0].get(), Vector3(0, 0, 0));

    if (GetParam().soundsFirst) {
        sounds.clear();
        h.destroyPlayer();
    } else {
        // The vector still holds its references here, so the sounds are destroyed after their
        // player is gone.
        h.destroyPlayer();
        sounds.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, SilentSounds,
                         testing::Values(SoundOrder{"sounds_before_player", true},
                                         SoundOrder{"sounds_after_player", false}),
                         [](const testing::TestParamInfo<SoundOrder>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
