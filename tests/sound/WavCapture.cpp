/*
 * Loads a captured wave file into interleaved 16-bit samples and measures level, tone and order in
 * them. The loader walks the RIFF chunks; the measures turn seconds into frame ranges clipped to
 * the capture, and the tone runs are built by labelling short windows with their loudest tone.
 * Loading must succeed before anything is measured, because the rate is zero until then and is
 * used as a divisor.
 */
#include "tests/sound/WavCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const double kWindow = 0.010;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

bool WavCapture::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + pos;
        const size_t size = le32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= file.size()) {
            const uint16_t tag = le16(file.data() + body);
            const uint16_t channels = le16(file.data() + body + 2);
            const uint16_t bits = le16(file.data() + body + 14);
            // 1 is plain PCM and 0xFFFE the extensible format. Other layouts are refused because
            // the measures below assume two interleaved 16-bit channels.
            if ((tag != 1 && tag != 0xFFFE) || channels != 2 || bits != 16) {
                return false;
            }
            m_rate = static_cast<int>(le32(file.data() + body + 4));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // The sizes are written when the device closes; trust the file over them.
            const size_t bytes = std::min(size, file.size() - body) / 4 * 4;
            // The loop condition keeps body within the file, so the subtraction above cannot wrap.
            // Rounding down to 4 bytes keeps whole stereo frames: 1003 bytes become 1000, or 500
            // samples.
            m_samples.resize(bytes / 2);
            std::memcpy(m_samples.data(), file.data() + body, bytes);
            return m_rate > 0;
        }
        // Chunks are padded to an even length: a body of 5 bytes puts the next header 8 + 5 + 1 =
        // 14 bytes further on.
        pos = body + size + (size & 1);
    }
    return false;
}

double WavCapture::rms(double start, double length, int channel) const {
    // A negative start is cut off, not shifted: start -0.1 with length 0.3 measures 0 to 0.2 s. A
    // range past the end holds no frames and gives 0.
    const size_t first = static_cast<size_t>(std::max(0.0, start) * m_rate);
    const size_t last = std::min(frames(), static_cast<size_t>((start + length) * m_rate));
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = first; i < last; ++i) {
        for (int c = 0; c < 2; ++c) {
            if (channel >= 0 && c != channel) {
                continue;
            }
            const double v = m_samples[i * 2 + c] / 32768.0;
            sum += v * v;
            ++count;
        }
    }
    return count == 0 ? 0.0 : std::sqrt(sum / count);
}

double WavCapture::tonePower(double frequency, double start, double length, int channel) const {
    const size_t first = static_cast<size_t>(std::max(0.0, start) * m_rate);
    const size_t last = std::min(frames(), static_cast<size_t>((start + length) * m_rate));
    const double coefficient = 2.0 * std::cos(2.0 * 3.141592653589793 * frequency / m_rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (size_t i = first; i < last; ++i) {
        // Both channels are averaged before the filter, so a tone in one channel alone counts at
        // half its amplitude and opposite phases cancel, unlike in rms.
        const double x = channel < 0 ? (m_samples[i * 2] + m_samples[i * 2 + 1]) / 65536.0
                                     : m_samples[i * 2 + channel] / 32768.0;
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // This squared magnitude grows with the square of the window length, so compare powers from
    // windows of equal length.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

double WavCapture::toneLevel(double frequency, double start, double length, int channel) const {
    const double n = std::max(1.0, std::floor(length * m_rate));
    // A sine of amplitude A has a magnitude near A * n / 2, which this undoes. Rounding can leave
    // the power just below zero, hence the clamp before the root.
    return 2.0 * std::sqrt(std::max(0.0, tonePower(frequency, start, length, channel))) / n;
}

int WavCapture::strongestTone(const std::vector<double>& candidates, double start, double length,
                              double floorRms) const {
    // Checked first because some candidate wins below even in near silence.
    if (rms(start, length) < floorRms) {
        return -1;
    }
    int best = -1;
    double bestPower = -1.0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const double power = tonePower(candidates[i], start, length);
        if (power > bestPower) {
            bestPower = power;
            best = static_cast<int>(i);
        }
    }
    return best;
}

WavCapture::Activity WavCapture::activity(double threshold, double from, double to) const {
    Activity result;
    const double end = std::min(to, seconds());
    // The tiny allowance keeps the last window when the repeated additions of 0.010 land a hair
    // past the end.
    for (double t = std::max(0.0, from); t + kWindow <= end + 1e-9; t += kWindow) {
        if (rms(t, kWindow) >= threshold) {
            if (result.first < 0) {
                result.first = t;
            }
            // The end of the window, so 30 loud windows in a row give last - first = 0.30; quiet
            // windows in between make the span longer than windows * 0.010.
            result.last = t + kWindow;
            ++result.windows;
        }
    }
    return result;
}

double WavCapture::fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

std::vector<ToneRun> toneRuns(const WavCapture& capture, const std::vector<double>& tones,
                              double from, double to, double floorRms) {
    const double window = 0.030;
    std::vector<ToneRun> raw;
    for (double t = from; t + window <= to; t += window) {
        const int tone = capture.strongestTone(tones, t, window, floorRms);
        if (!raw.empty() && raw.back().tone == tone) {
            raw.back().end = t + window;
        } else {
            raw.push_back({tone, t, t + window});
        }
    }
    std::vector<ToneRun> runs;
    for (const ToneRun& run : raw) {
        // One window lasts 0.030 s and falls below the limit of 0.045 s; two last 0.060 s and
        // stay.
        if (run.end - run.start < 1.5 * window) {
            continue;
        }
        // Dropping a short run can bring two runs of one tone together: windows 0, 0, 2, 0, 0 end
        // as a single run of tone 0.
        if (!runs.empty() && runs.back().tone == run.tone) {
            runs.back().end = run.end;
        } else {
            runs.push_back(run);
        }
    }
    return runs;
}

std::string describeRuns(const std::vector<ToneRun>& runs) {
    std::string out;
    for (const ToneRun& run : runs) {
        char line[64];
        std::snprintf(line, sizeof(line), "%d@%.2f-%.2f ", run.tone, run.start, run.end);
        out += line;
    }
    return out;
}

int countOrderBreaks(const std::vector<ToneRun>& runs, int toneCount) {
    int breaks = 0;
    int previous = -1;
    bool afterGap = false;
    for (const ToneRun& run : runs) {
        if (run.tone < 0) {
            // Silence before the first tone is no gap, as there is nothing yet to go on with.
            afterGap = previous >= 0;
            continue;
        }
        const bool sameAfterGap = afterGap && run.tone == previous;
        // With four tones, 0 1 2 3 0 has no break, nor has 0 1 -1 1 2, but 0 1 0 has one, since 2
        // was due.
        if (previous >= 0 && !sameAfterGap && run.tone != (previous + 1) % toneCount) {
            ++breaks;
        }
        // Taken over even after a break, so one jump is counted once and the order is followed
        // from there.
        previous = run.tone;
        afterGap = false;
    }
    return breaks;
}
