#pragma once

#include "core/RefCounter.h"

class AssetIO;

// The count read() returns for a gap in the data; the reader skips it and reads on.
const int kStreamHole = -3;

// A streaming decoder for one music track. Samples come out as 16-bit signed little-endian
// values, channels interleaved. Made per track by a SoundStreamerFactory, opened on a stream,
// read piece by piece while the track plays, and closed when the player lets it go.
// Reference-counted; used on the main thread only.
class SoundStreamer : public RefCounter {
public:
    ~SoundStreamer() override = default;

    // Takes its own reference to the stream. False when the stream is not of this kind; the
    // streamer then holds nothing and stays closed.
    virtual bool open(AssetIO* stream) = 0;
    virtual bool isOpen() const = 0;
    // Channel count and sample rate in Hz of the whole stream.
    virtual void getFormat(int& channels, int& rate) = 0;
    // Back to the first sample; 0 on success, the decoder's negative code otherwise.
    virtual int rewind() = 0;
    virtual void close() = 0;
    // At most length bytes into buffer. The number of bytes written (often less than asked),
    // 0 at the end of the stream, or a negative decoder code for a gap or damage in the data.
    virtual int read(char* buffer, int length) = 0;
};
