/*
 * Builds Ogg Vorbis streams with libvorbis and decodes them again with vorbisfile, all in memory.
 * Samples go through the analysis state into blocks, packets and then pages, and appendPage
 * records where each page starts. zeroMiddlePage relies on those offsets to blank one page without
 * moving the others. referenceDecode reads a byte vector through the mem callbacks, which share a
 * MemorySource as their file position.
 */
#include "tests/sound/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace {

const double kTwoPi = 6.283185307179586;

// The offset is taken before the bytes are added, so it points at the page header. The page only
// borrows libogg's memory, which later stream calls reuse, so header and body are copied at once.
void appendPage(EncodedOgg& out, const ogg_page& page) {
    out.pageStarts.push_back(out.bytes.size());
    out.bytes.insert(out.bytes.end(), page.header, page.header + page.header_len);
    out.bytes.insert(out.bytes.end(), page.body, page.body + page.body_len);
}

// Must run after each vorbis_analysis_wrote, since that call may complete several blocks or none.
// Packets pass through the bitrate layer, so one block need not give exactly one packet, hence the
// inner loop.
void drainBlocks(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                 EncodedOgg& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            // Small pages, so a damaged copy can lose one page in the middle of the audio.
            while (ogg_stream_pageout_fill(&stream, &page, 512) != 0) {
                appendPage(out, page);
            }
        }
    }
}

// Borrows the vector, which must outlive the decoder. position stays between 0 and the size, so
// the subtraction in memRead cannot wrap.
struct MemorySource {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

// Follows fread: it counts items and copies whole ones only. With 10 bytes left, size 4 and count
// 5, it copies 8 bytes and returns 2.
size_t memRead(void* buffer, size_t size, size_t count, void* source) {
    MemorySource* mem = static_cast<MemorySource*>(source);
    const size_t left = mem->bytes->size() - mem->position;
    // A zero size must not reach the division.
    const size_t items = size == 0 ? 0 : std::min(count, left / size);
    if (items == 0) {
        return 0;
    }
    std::memcpy(buffer, mem->bytes->data() + mem->position, items * size);
    mem->position += items * size;
    return items;
}

// Returns -1 and leaves the position alone when the target is out of range. The end itself is a
// valid target, because vorbisfile seeks there and asks memTell for the length.
int memSeek(void* source, ogg_int64_t offset, int whence) {
    MemorySource* mem = static_cast<MemorySource*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(mem->position)
                                            : static_cast<ogg_int64_t>(mem->bytes->size());
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(mem->bytes->size())) {
        return -1;
    }
    mem->position = static_cast<size_t>(target);
    return 0;
}

long memTell(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

} // namespace

EncodedOgg encodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        // Nothing else has been set up yet, so info is all there is to release.
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kFixtureSerial);

    EncodedOgg out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing forces the headers onto pages of their own, as Vorbis in Ogg requires audio to
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // channels must not be zero. Values that do not fill a whole frame at the end are dropped.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    for (size_t start = 0; start < frames; start += chunk) {
        const size_t count = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) {
                // libvorbis wants one array per channel: for stereo, frame 2 of channel 1 comes
                // from interleaved[5].
                buffer[c][i] = interleaved[(start + i) * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drainBlocks(dsp, block, stream, out);
    }
    // A count of zero marks the end of the input, so the last blocks come out and the final packet
    // carries the end-of-stream flag.
    vorbis_analysis_wrote(&dsp, 0);
    drainBlocks(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // The analysis state points at info and the block at the analysis state, so they are cleared
    // in the reverse order of their setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> toneSamples(float frequency, float seconds, int rate, int channels,
                               float amplitude) {
    // Rounding keeps a product that lands just under a whole number from losing a frame.
    const size_t frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const float value =
            amplitude *
            static_cast<float>(std::sin(kTwoPi * frequency * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) {
            out[i * channels + c] = value;
        }
    }
    return out;
}

// Each step starts at phase zero. 300 Hz for 0.3 s is 90 whole cycles and the others are whole
// too, so the joins have no jump.
std::vector<float> steppedSamples(int rate, int channels) {
    std::vector<float> out;
    for (const float frequency : kStepFrequencies) {
        const std::vector<float> step = toneSamples(frequency, kStepSeconds, rate, channels);
        out.insert(out.end(), step.begin(), step.end());
    }
    return out;
}

std::vector<uint8_t> zeroMiddlePage(const EncodedOgg& ogg) {
    std::vector<uint8_t> bytes = ogg.bytes;
    // Pages 0 and 1 hold the headers and the last one the final length; pick an audio page
    // between them.
    const size_t audioPages = ogg.pageStarts.size() - 2;
    // With 9 pages this picks index 2 + 7 / 2 = 5. At least 5 pages are needed: with 3 or 4 the
    // result is the last page, whose loss would also lose the final length.
    const size_t page = 2 + audioPages / 2;
    const size_t begin = ogg.pageStarts[page];
    const size_t end = page + 1 < ogg.pageStarts.size() ? ogg.pageStarts[page + 1] : bytes.size();
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
              bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
    return bytes;
}

std::vector<uint8_t> referenceDecode(const std::vector<uint8_t>& bytes) {
    MemorySource source{&bytes, 0};
    // No close callback: the source is a local that needs no closing.
    ov_callbacks callbacks = {memRead, memSeek, nullptr, memTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        throw std::runtime_error("reference decoder cannot open the stream");
    }
    std::vector<uint8_t> pcm;
    char chunk[4096];
    for (;;) {
        int section = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
        const long got = ov_read(&file, chunk, sizeof(chunk), 0, 2, 1, &section);
        // OV_HOLE is negative, so it must be tested before the end check, or decoding would stop
        // at a damaged page instead of going on after it.
        if (got == OV_HOLE) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        pcm.insert(pcm.end(), chunk, chunk + got);
    }
    ov_clear(&file);
    return pcm;
}
