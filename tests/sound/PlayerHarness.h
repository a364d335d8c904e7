#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RefPtr.h"
#include "sound/ALSoundPlayer.h"
#include "tests/sound/FakeStreamer.h"

// An ALSoundPlayer over tracks held in memory, with the fake decoder registered for "fake" and
// the Ogg decoder for "ogg". Tests add tracks by path and drive the player directly.
class PlayerHarness {
public:
    PlayerHarness();
    ~PlayerHarness();

    void addTrack(const std::string& path, std::vector<uint8_t> bytes);
    void addFakeTrack(const std::string& path, const std::string& line);

    // Calls update() every 5 ms for the given time, as the main loop would.
    void runFor(int milliseconds);
    static void sleepFor(int milliseconds);

    // Music source state, 0 for a silent player.
    int queuedBuffers() const;
    int musicState() const;

    // Destroys the player now (the harness then holds none).
    void destroyPlayer();

    ALSoundPlayer& player() { return *m_player; }
    FakeStreamStats& fake() { return *m_fakeStats; }

private:
    std::map<std::string, std::vector<uint8_t>> m_tracks;
    std::unique_ptr<ALSoundPlayer> m_player;
    std::shared_ptr<FakeStreamStats> m_fakeStats;
};

// A fake track that lasts about `seconds` at 192 kHz stereo.
std::string fakeTrack(double seconds, int channels = 2, int rate = 192000);

// One row of the music table: what is done and the state it must leave behind. Rows marked
// timed depend on the queue actually playing out, which a silent player never does.
struct MusicCase {
    const char* name;
    bool timed;
    std::function<void(PlayerHarness&)> actions;
    const char* currentMusic;
    bool requestedLoop;
    bool playing;
    bool paused;
    bool looping;
    // Buffers queued on the music source; -1 when it does not matter.
    int queued;
    int opens;
    int closes;
    int minRewinds;
    int maxRewinds;
};

std::vector<MusicCase> musicTable();

// Checks what a row leaves behind that a player keeps alike with or without a device: the
// current track, the loop flags, play and pause, and the decoder's opens, closes and rewinds.
void expectMusicFlags(PlayerHarness& h, const MusicCase& c);
