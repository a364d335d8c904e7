/*
 * Runs an ALSoundPlayer over tracks kept in a map and defines the table of music scenarios with
 * their expected end states. The player opens a path through a callback that looks in the map, and
 * the fake or Ogg factory supplies the decoder. Each table row drives a harness through its
 * actions, and expectMusicFlags then compares the player's flags and the fake decoder's counters
 * with the row. Time passes only through runFor and sleepFor, so rows without them check the state
 * right after the calls.
 */
#include "tests/sound/PlayerHarness.h"

#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "sound/OggSoundStreamerFactory.h"
#include "sound/StreamFill.h"
#include "tests/sound/ByteStream.h"

PlayerHarness::PlayerHarness() {
    // The callback captures this and looks the path up on each open, so tracks may be added after
    // construction, but the harness must stay at its address. An unknown path gives null.
    m_player.reset(new ALSoundPlayer([this](const String& path) -> AssetIO* {
        const auto found = m_tracks.find(path.c_str());
        if (found == m_tracks.end()) {
            return nullptr;
        }
        return new ByteStream(found->second);
    }));
    RefPtr<FakeStreamerFactory> fake = RefPtr<FakeStreamerFactory>::adopt(new FakeStreamerFactory);
    // The shared pointer keeps the counters alive, so fake() still works after destroyPlayer().
    m_fakeStats = fake->stats();
    m_player->registerStreamerFactory("fake", fake.get());
    RefPtr<SoundStreamerFactory> ogg =
        RefPtr<SoundStreamerFactory>::adopt(new OggSoundStreamerFactory);
    m_player->registerStreamerFactory("ogg", ogg.get());
}

PlayerHarness::~PlayerHarness() = default;

void PlayerHarness::addTrack(const std::string& path, std::vector<uint8_t> bytes) {
    m_tracks[path] = std::move(bytes);
}

void PlayerHarness::addFakeTrack(const std::string& path, const std::string& line) {
    m_tracks[path] = std::vector<uint8_t>(line.begin(), line.end());
}

void PlayerHarness::runFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        m_player->update();
        sleepFor(5);
    }
    // A last update after the deadline means that even runFor(0) updates once.
    m_player->update();
}

void PlayerHarness::sleepFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// OpenAL also counts buffers that have played but are not yet unqueued, so this can stay above
// zero after the sound ends.
int PlayerHarness::queuedBuffers() const {
    if (m_player->isSilent()) {
        return 0;
    }
    ALint queued = 0;
    alGetSourcei(m_player->getMusicSource(), AL_BUFFERS_QUEUED, &queued);
    return queued;
}

int PlayerHarness::musicState() const {
    if (m_player->isSilent()) {
        // 0 is none of OpenAL's source states, so it cannot be mistaken for one.
        return 0;
    }
    ALint state = 0;
    alGetSourcei(m_player->getMusicSource(), AL_SOURCE_STATE, &state);
    return state;
}

void PlayerHarness::destroyPlayer() {
    // player() dereferences this pointer, so it must not be called afterwards.
    m_player.reset();
}

// fakeTrack(5.0) gives "channels=2 rate=192000 frames=960000". A fraction of a frame is cut off.
std::string fakeTrack(double seconds, int channels, int rate) {
    std::ostringstream line;
    line << "channels=" << channels << " rate=" << rate
         << " frames=" << static_cast<long>(seconds * rate);
    return line.str();
}

namespace {

// 43 ms per 32768-byte buffer at 192 kHz stereo.
const std::string kLong = fakeTrack(5.0);
// 2.4 buffers: shorter than the queue.
const std::string kShort = "channels=2 rate=192000 frames=20000";
const std::string kEmpty = "channels=2 rate=192000 frames=0";

// The track must be in the map before playMusic, which may open it at once.
void play(PlayerHarness& h, const char* path, const std::string& line, bool loop) {
    h.addFakeTrack(path, line);
    h.player().playMusic(path, loop);
}

} // namespace

// After the actions, each row gives the current track, requested loop, playing, paused, looping,
// queued buffers, opens, closes, and the least and most rewinds. A buffer holds 32768 / 4 = 8192
// stereo frames and the full queue is four. So kShort's 20000 frames fill three buffers, the last
// one partly, and when looping they need one rewind to fill the fourth.
std::vector<MusicCase> musicTable() {
    return {
        {"looping_track_rewinds_and_keeps_four_queued", true,
         [](PlayerHarness& h) {
             // 20000 frames last about 104 ms, so 500 ms covers more than four passes. At least 3
             // rewinds leaves room for a slow machine.
             play(h, "BGM/a.fake", kShort, true);
             h.runFor(500);
         },
         "BGM/a.fake", true, true, false, true, 4, 1, 0, 3, 1000},
        {"non_looping_end_keeps_the_path", true,
         [](PlayerHarness& h) {
             play(h, "BGM/a.fake", kShort, false);
             h.runFor(400);
         },
         "BGM/a.fake", false, false, false, false, 0, 1, 0, 0, 0},
        {"short_track_queues_only_what_it_fills", false,
         [](PlayerHarness& h) { play(h, "BGM/a.fake", kShort, false); }, "BGM/a.fake", false, true,
         false, false, 3, 1, 0, 0, 0},
        {"short_looping_track_fills_the_queue", false,
         [](PlayerHarness& h) { play(h, "BGM/a.fake", kShort, true); }, "BGM/a.fake", true, true,
         false, true, 4, 1, 0, 1, 1},
        {"zero_length_looping_track_does_not_start", false,
         [](PlayerHarness& h) {
             // Exactly one rewind is expected: a track that gives nothing after it must not be
             // rewound again, or filling would never end.
             play(h, "BGM/a.fake", kEmpty, true);
             h.runFor(50);
         },
         "BGM/a.fake", true, false, false, true, 0, 1, 0, 1, 1},
        {"zero_length_track_does_not_start", false,
         [](PlayerHarness& h) {
             play(h, "BGM/a.fake", kEmpty, false);
             h.runFor(50);
         },
         "BGM/a.fake", false, false, false, false, 0, 1, 0, 0, 0},
        {"b_over_a_closes_a_once", false,
         [](PlayerHarness& h) {
             // Two opens and one close: a is closed when b replaces it, and the loop flags are
             // those of b.
             play(h, "BGM/a.fake", kLong, true);
             play(h, "BGM/b.fake", kLong, false);
         },
         "BGM/b.fake", false, true, false, false, 4, 2, 1, 0, 0},
        {"disabled_remembers_then_enabling_starts_it", false,
         [](PlayerHarness& h) {
             h.player().setMusicEnabled(false);
             play(h, "BGM/a.fake", kLong, true);
             // Checked in the middle of the row, since the end state cannot show that the track
             // started too early.
             if (h.fake().opens != 0 || h.player().isMusicPlaying()) {
                 ADD_FAILURE() << "a disabled player started the track";
             }
             h.player().setMusicEnabled(true);
             // Four whole buffers from the first frame on.
             if (h.fake().position != 4 * kStreamBlockBytes / 4) {
                 // Four buffers are 32768 frames, so taking them off the read position gives the
                 // frame where reading began.
                 ADD_FAILURE() << "started at frame " << h.fake().position - 32768;
             }
         },
         "BGM/a.fake", true, true, false, true, 4, 1, 0, 0, 0},
        {"disabling_during_play_forgets_the_track", false,
         [](PlayerHarness& h) {
             // Disabling closes the track and clears its path, so enabling again has nothing to
             // open and opens stays 1. The requested loop flag is kept.
             play(h, "BGM/a.fake", kLong, true);
             h.player().setMusicEnabled(false);
             h.player().setMusicEnabled(true);
         },
         "", true, false, false, false, 0, 1, 1, 0, 0},
        {"pause_twice_then_resume_plays", false,
         [](PlayerHarness& h) {
             // Pauses do not nest: a single resume undoes both.
             play(h, "BGM/a.fake", kLong, true);
             h.player().pauseMusic();
             h.player().pauseMusic();
             h.player().resumeMusic();
         },
         "BGM/a.fake", true, true, false, true, 4, 1, 0, 0, 0},
        {"pause_holds", false,
         [](PlayerHarness& h) {
             // 100 ms is longer than two buffers last, so a source that kept running would show
             // up. A paused track still counts as playing.
             play(h, "BGM/a.fake", kLong, true);
             h.player().pauseMusic();
             h.runFor(100);
         },
         "BGM/a.fake", true, true, true, true, 4, 1, 0, 0, 0},
        {"resume_without_pause_does_nothing", false,
         [](PlayerHarness& h) {
             // Tried both before a track exists and while one plays.
             h.player().resumeMusic();
             play(h, "BGM/a.fake", kLong, false);
             h.player().resumeMusic();
         },
         "BGM/a.fake", false, true, false, false, 4, 1, 0, 0, 0},
        {"play_while_the_old_track_drains", true,
         [](PlayerHarness& h) {
             // Five buffers: after the first refill nothing is left to read.
             play(h, "BGM/a.fake", "channels=2 rate=192000 frames=40000", false);
             // 40000 frames are 4.9 buffers: four are queued at the start and the fifth at the
             // first refill. The short steps catch the moment when reading has ended but buffers
             // are still queued, and the limit of 100 keeps a stuck player from hanging the test.
             for (int i = 0; i < 100 && h.player().isMusicPlaying(); ++i) {
                 h.runFor(5);
             }
             if (h.player().isMusicPlaying() || h.queuedBuffers() == 0) {
                 ADD_FAILURE() << "the old track should be draining";
             }
             play(h, "BGM/b.fake", kLong, true);
         },
         "BGM/b.fake", true, true, false, true, 4, 2, 1, 0, 0},
        {"stop_music_returns_to_idle", false,
         [](PlayerHarness& h) {
             // Stopping from the paused state must clear the pause and the path as well as close
             // the track. Only the requested loop flag remains.
             play(h, "BGM/a.fake", kLong, true);
             h.player().pauseMusic();
             h.player().stopMusic();
         },
         "", true, false, false, false, 0, 1, 1, 0, 0},
    };
}

// queued is not compared here, because a silent player reports 0 for it. Rewinds are checked as a
// range, since in timed rows their number depends on how long the run really took.
void expectMusicFlags(PlayerHarness& h, const MusicCase& c) {
    ALSoundPlayer& player = h.player();
    EXPECT_EQ(std::string(player.getCurrentMusic().c_str()), c.currentMusic);
    EXPECT_EQ(player.getRequestedLoop(), c.requestedLoop);
    EXPECT_EQ(player.isMusicPlaying(), c.playing);
    EXPECT_EQ(player.isMusicPaused(), c.paused);
    EXPECT_EQ(player.isMusicLooping(), c.looping);
    EXPECT_EQ(h.fake().opens, c.opens);
    EXPECT_EQ(h.fake().closes, c.closes);
    EXPECT_GE(h.fake().rewinds, c.minRewinds);
    EXPECT_LE(h.fake().rewinds, c.maxRewinds);
}
