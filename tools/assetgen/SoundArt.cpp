/*
 * Turns a manifest entry into samples and then into an Ogg Vorbis file. renderSound synthesises
 * either a mono effect or a stereo loop of music, scales it to a common peak, and reports the
 * channel count and rate that writeSound must be given along with the samples. writeSound encodes
 * them, decodes the result from disk to measure its real peak, and repeats at a lower level while
 * that peak is too high. Failures come back as text in the error argument.
 */
#include "tools/assetgen/SoundArt.h"

#include "tools/assetgen/EffectArt.h"
#include "tools/assetgen/MusicArt.h"
#include "tools/assetgen/NameRandom.h"
#include "tools/assetgen/Track.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kPeak = 0.70; // about -3 dBFS, leaving room for the codec

// Scales the loudest sample to kPeak and ramps both ends to zero so the sound starts and stops
// without a click. A peak of 0.35 gives a gain of 2; silence gets a gain of 0, which avoids a
// division by zero.
void normaliseAndFade(std::vector<double>& s, int rate, double fadeSeconds) {
    double peak = 0;
    for (const double v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    const double gain = peak > 0 ? kPeak / peak : 0;
    const size_t fade = static_cast<size_t>(fadeSeconds * rate);
    for (size_t i = 0; i < s.size(); ++i) {
        double g = gain;
        if (fade > 0 && i < fade) {
            g *= static_cast<double>(i) / fade;
        }
        // Counts from the far end, so the last sample is multiplied by 0. In a sound shorter than
        // two fades the ramps overlap and both factors apply.
        if (fade > 0 && s.size() - 1 - i < fade) {
            g *= static_cast<double>(s.size() - 1 - i) / fade;
        }
        s[i] *= g;
    }
}

// Encodes interleaved samples with variable bitrate and overwrites path. The member name only
// feeds the stream serial, while title becomes the TITLE tag.
bool writeOgg(const std::string& path, const std::string& member, const std::string& title,
              const std::vector<float>& interleaved, int channels, int rate, float quality,
              std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": cannot create";
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(file);
        error = path + ": vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // Deriving the serial from the member name, not from a clock or random source, gives the same
    // member the same serial on each run.
    ogg_stream_init(&os, static_cast<int>(textCrc32(member)));
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    bool ok = true;
    // After the first short write ok stays false and nothing more is written, but encoding runs on
    // so that all cleanup happens in one place below.
    auto writePage = [&]() {
        ok = ok && std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), file) ==
                       static_cast<size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), file) ==
                       static_cast<size_t>(og.body_len);
    };
    // Flushing here closes the header pages, because Vorbis requires audio data to begin on a
    // fresh page.
    while (ogg_stream_flush(&os, &og) != 0) {
        writePage();
    }
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
        // With 2500 frames the passes take 1024, 1024 and 452; the next gets 0, and submitting 0
        // frames tells the encoder that the input has ended.
        const size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = interleaved[(pos + i) * static_cast<size_t>(channels) +
                                               static_cast<size_t>(c)];
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) {
                        eos = true;
                    }
                }
            }
        }
        // Also guarantees that the loop ends: no input remains once n is 0, even if no page was
        // marked as the last.
        if (n == 0 && !eos) {
            // everything is out once the last packet's page is written
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage();
            }
            eos = true;
        }
    }
    // Released in reverse order of setup, since the block refers to the dsp state and that to the
    // info, which must go last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose stands first so that it runs even after a failed write; it can itself fail when
    // buffered data is flushed.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        error = path + ": write failed";
    }
    return ok;
}

// Strips the directory and the last extension: "a/b.c.ogg" gives "b.c".
std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

// Returns an empty vector with error set when an effect's recipe is unknown; writeSound refuses
// empty samples.
std::vector<float> renderSound(const ManifestEntry& e, int& channels, int& rate,
                               std::string& error) {
    NameRandom random(e.m_path);
    const std::string& recipe = e.m_art[0];
    std::vector<float> out;
    if (e.m_kind == MemberKind::Effect) {
        channels = 1;
        rate = kEffectRate;
        if (e.m_art.size() < 2 || (recipe != "sfx" && recipe != "retro")) {
            error = e.m_path + ": unknown sound recipe";
            return out;
        }
        Track t(rate, e.m_seconds);
        if (recipe == "sfx") {
            modernEffect(t, e.m_art[1], random, e.m_seconds);
        } else {
            retroEffect(t, e.m_art[1], random, e.m_seconds);
        }
        normaliseAndFade(t.m_samples, rate, 0.005);
        out.assign(t.m_samples.begin(), t.m_samples.end());
        return out;
    }
    channels = 2;
    rate = kMusicRate;
    const Song song = songFor(e.m_art.size() > 1 ? std::atoi(e.m_art[1].c_str()) : 1);
    // Loop length in seconds: 8 bars of 4 beats at 120 beats per minute last 16 seconds. The tail
    // gives the final notes room to ring out.
    const double loop = song.m_bars * song.m_beatsPerBar * 60.0 / song.m_bpm;
    const double tail = 3.0;
    Track left(rate, loop + tail), right(rate, loop + tail);
    renderSong(left, right, song, random);
    // Fold the tail that rings past the loop's end back onto its start, so
    // the rewind continues every note that was still sounding.
    const size_t n = static_cast<size_t>(std::lround(loop * rate));
    // Sample n + k is added to sample k, then the track is cut to exactly n. No fade is applied to
    // music, as it would leave a dip at the seam.
    for (Track* t : {&left, &right}) {
        for (size_t i = n; i < t->m_samples.size(); ++i) {
            t->m_samples[i - n] += t->m_samples[i];
        }
        t->m_samples.resize(n);
    }
    // Measured after the fold, which can raise the level. One gain serves both channels, so the
    // stereo balance is kept.
    double peak = 0;
    for (size_t i = 0; i < n; ++i) {
        peak = std::max({peak, std::fabs(left.m_samples[i]), std::fabs(right.m_samples[i])});
    }
    const double gain = peak > 0 ? kPeak / peak : 0;
    out.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out[i * 2] = static_cast<float>(left.m_samples[i] * gain);
        out[i * 2 + 1] = static_cast<float>(right.m_samples[i] * gain);
    }
    return out;
}

namespace {

// The largest sample the decoder gives back, or -1 when it cannot read it.
float decodedPeak(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return -1;
    }
    float peak = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) {
            break;
        }
        for (int c = 0; c < ov_info(&vf, -1)->channels; ++c) {
            for (long i = 0; i < n; ++i) {
                peak = std::max(peak, std::fabs(pcm[c][i]));
            }
        }
    }
    // Also closes the file, which the next attempt needs to rewrite.
    ov_clear(&vf);
    return peak;
}

} // namespace

bool writeSound(const ManifestEntry& e, const std::vector<float>& samples, int channels, int rate,
                const std::string& outPath, std::string& error) {
    if (samples.empty() || channels < 1 || rate < 1) {
        error = e.m_path + ": no samples";
        return false;
    }
    const float quality = e.m_kind == MemberKind::Effect ? 0.5f : 0.3f;
    // Hard-edged waves overshoot once encoded, so the decoded peak is
    // measured and the level lowered until it stays under -1 dBFS.
    constexpr float kDecodedLimit = 0.85f;
    // Each attempt lowers this copy and encodes it afresh, so codec losses do not build up and the
    // caller's samples stay untouched.
    std::vector<float> level = samples;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!writeOgg(outPath, e.m_path, baseName(e.m_path), level, channels, rate, quality,
                      error)) {
            return false;
        }
        const float peak = decodedPeak(outPath);
        if (peak < 0) {
            error = e.m_path + ": cannot decode what was written";
            return false;
        }
        if (peak <= kDecodedLimit) {
            return true;
        }
        // A decoded peak of 1.0 gives a gain of 0.8075. The extra 5 percent leaves a margin,
        // because a lossy encoder does not scale its overshoot exactly with the input.
        const float gain = kDecodedLimit * 0.95f / peak;
        for (float& v : level) {
            v *= gain;
        }
    }
    error = e.m_path + ": decoded peak stays above -1 dBFS";
    return false;
}
