#pragma once

#include <memory>
#include <string>

#include "sound/SoundStreamer.h"
#include "sound/SoundStreamerFactory.h"

// A music decoder whose "file" is one line of text, registered for the extension "fake":
//   channels=2 rate=192000 frames=40000 holes=5@1000
// It yields a numbered ramp (sample value = frame number mod 32768, on every channel) and
// counts what the player does with it. At 192 kHz a 32768-byte buffer lasts 43 ms, so player
// cases run in well under a second. A line that does not parse fails the open.
struct FakeStreamStats {
    int opens = 0;
    int failedOpens = 0;
    int reads = 0;
    int rewinds = 0;
    int closes = 0;
    // Frames handed out since the last rewind, and in all.
    long position = 0;
    long framesRead = 0;
};

class FakeStreamer : public SoundStreamer {
public:
    explicit FakeStreamer(std::shared_ptr<FakeStreamStats> stats);
    ~FakeStreamer() override;

    bool open(AssetIO* stream) override;
    bool isOpen() const override { return m_open; }
    void getFormat(int& channels, int& rate) override;
    int rewind() override;
    void close() override;
    int read(char* buffer, int length) override;

private:
    std::shared_ptr<FakeStreamStats> m_stats;
    bool m_open = false;
    int m_channels = 0;
    int m_rate = 0;
    long m_frames = 0;
    int m_holes = 0;
    long m_holeAt = -1;
    int m_holesLeft = 0;
    long m_position = 0;
};

class FakeStreamerFactory : public SoundStreamerFactory {
public:
    SoundStreamer* create() override { return new FakeStreamer(m_stats); }
    // Shared by every streamer this factory makes.
    std::shared_ptr<FakeStreamStats> stats() const { return m_stats; }

private:
    std::shared_ptr<FakeStreamStats> m_stats = std::make_shared<FakeStreamStats>();
};
