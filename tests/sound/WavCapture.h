#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit stereo capture read back from a RIFF WAVE file (plain PCM or WAVE_FORMAT_EXTENSIBLE),
// with the measures the capture tests use. Times are in seconds from the start of the capture;
// levels are RMS as a fraction of full scale.
class WavCapture {
public:
    // False when the file is missing or not 16-bit stereo PCM.
    bool load(const std::string& path);

    int rate() const { return m_rate; }
    double seconds() const { return static_cast<double>(frames()) / m_rate; }
    size_t frames() const { return m_samples.size() / 2; }

    // RMS of one channel (0 left, 1 right, -1 both) over [start, start + length) seconds.
    double rms(double start, double length, int channel = -1) const;
    // Goertzel power of the frequency over the window, of one channel or both mixed (-1).
    double tonePower(double frequency, double start, double length, int channel = -1) const;
    // The amplitude of that frequency in the window, as a fraction of full scale.
    double toneLevel(double frequency, double start, double length, int channel = -1) const;
    // Index into the candidates of the loudest frequency in the window, -1 when the window is
    // quieter than the floor.
    int strongestTone(const std::vector<double>& candidates, double start, double length,
                      double floorRms) const;

    // 10 ms windows whose RMS is at least the threshold: first and last time, and how many.
    struct Activity {
        double first = -1.0;
        double last = -1.0;
        int windows = 0;
    };
    Activity activity(double threshold, double from = 0.0, double to = 1e9) const;

    static double fromDb(double db);

private:
    int m_rate = 0;
    std::vector<int16_t> m_samples;
};

// A stretch of the capture in which one tone of a list is the loudest; tone -1 is silence.
struct ToneRun {
    int tone;
    double start;
    double end;
};

// The tone of each 30 ms window, merged into runs; runs of a single window (the boundaries
// between tones) are dropped.
std::vector<ToneRun> toneRuns(const WavCapture& capture, const std::vector<double>& tones,
                              double from, double to, double floorRms);
// "tone@start-end ..." for failure messages.
std::string describeRuns(const std::vector<ToneRun>& runs);
// How often a heard run is not the tone after the one before it (cyclically), allowing the same
// tone to go on after a silence. Music that jumps back or skips shows up here.
int countOrderBreaks(const std::vector<ToneRun>& runs, int toneCount);
