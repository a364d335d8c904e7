/*
 * Parses one line of text into a stream format, then serves a numbered ramp of 16-bit samples.
 * open must succeed before read yields anything; read and rewind share the position and the count
 * of holes left. Opens, reads, rewinds and closes are tallied in statistics that the factory
 * shares.
 */
#include "tests/sound/FakeStreamer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/AssetIO.h"

FakeStreamer::FakeStreamer(std::shared_ptr<FakeStreamStats> stats) : m_stats(std::move(stats)) {}

FakeStreamer::~FakeStreamer() {
    close();
}

bool FakeStreamer::open(AssetIO* stream) {
    std::string line;
    char chunk[256];
    for (;;) {
        const size_t got = stream->read(chunk, 1, sizeof(chunk));
        if (got == 0) {
            break;
        }
        line.append(chunk, got);
    }
    int channels = 0;
    int rate = 0;
    long frames = 0;
    const int fields =
        std::sscanf(line.c_str(), "channels=%d rate=%d frames=%ld", &channels, &rate, &frames);
    if (fields != 3) {
        ++m_stats->failedOpens;
        return false;
    }
    // Holes are optional, but a malformed entry fails the open.
    const char* holes = std::strstr(line.c_str(), "holes=");
    if (holes != nullptr && std::sscanf(holes, "holes=%d@%ld", &m_holes, &m_holeAt) != 2) {
        ++m_stats->failedOpens;
        return false;
    }
    m_channels = channels;
    m_rate = rate;
    m_frames = frames;
    m_holesLeft = m_holes;
    m_position = 0;
    m_open = true;
    ++m_stats->opens;
    m_stats->position = 0;
    return true;
}

void FakeStreamer::getFormat(int& channels, int& rate) {
    channels = m_channels;
    rate = m_rate;
}

int FakeStreamer::rewind() {
    ++m_stats->rewinds;
    m_position = 0;
    // Each pass after a rewind meets the holes again.
    m_holesLeft = m_holes;
    m_stats->position = 0;
    return 0;
}

void FakeStreamer::close() {
    if (m_open) {
        ++m_stats->closes;
        m_open = false;
    }
}

int FakeStreamer::read(char* buffer, int length) {
    ++m_stats->reads;
    if (!m_open) {
        return 0;
    }
    if (m_position == m_holeAt && m_holesLeft > 0) {
        --m_holesLeft;
        return kStreamHole;
    }
    const int frameBytes = m_channels * 2;
    long frames = length / frameBytes;
    // Ends the read right at the hole so that the next call lands on it. With holes=5@1000, a read
    // of 8192 frames from the start gives 1000, the next five return kStreamHole, and then the
    // ramp goes on from frame 1000.
    if (m_holeAt > m_position && m_holesLeft > 0) {
        frames = std::min(frames, m_holeAt - m_position);
    }
    // At the end of the track this leaves 0 frames, so read returns 0.
    frames = std::min(frames, m_frames - m_position);
    int16_t* samples = reinterpret_cast<int16_t*>(buffer);
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < m_channels; ++c) {
            samples[i * m_channels + c] = static_cast<int16_t>((m_position + i) & 0x7fff);
        }
    }
    m_position += frames;
    m_stats->position = m_position;
    m_stats->framesRead += frames;
    return static_cast<int>(frames * frameBytes);
}
