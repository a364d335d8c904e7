#include "tools/assetgen/SoundArt.h"

#include "tools/assetgen/ArtPi.h"
#include "tools/assetgen/NameRandom.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr double kPeak = 0.70; // about -3 dBFS, leaving room for the codec

enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Pulse12 };

double waveAt(Wave w, double phase) { // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Triangle:
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw:
        return 2 * p - 1;
    case Wave::Square:
        return p < 0.5 ? 1 : -1;
    case Wave::Pulse25:
        return p < 0.25 ? 1 : -1;
    case Wave::Pulse12:
        return p < 0.125 ? 1 : -1;
    }
    return 0;
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A mono buffer that voices are mixed into.
struct Track {
    int m_rate;
    std::vector<double> m_samples;

    Track(int rate, double seconds)
        : m_rate(rate), m_samples(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

    // A tone gliding exponentially from f0 to f1, with attack and an
    // exponential or linear decay; vibrato in cents.
    void tone(double t0, double dur, double f0, double f1, Wave w, double amp, double attack,
              double decay, double vibrato = 0, double vibHz = 5.5) {
        const int start = static_cast<int>(t0 * m_rate);
        const int n = static_cast<int>(dur * m_rate);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            if (at >= m_samples.size()) {
                break;
            }
            const double t = static_cast<double>(i) / m_rate;
            const double f = f0 * std::pow(f1 / f0, t / dur) *
                             std::pow(2.0, vibrato / 1200.0 * std::sin(2 * kPi * vibHz * t));
            phase += f / m_rate;
            double env = t < attack ? t / attack : 1.0;
            env *= decay > 0 ? std::exp(-(t) / decay) : 1.0 - t / dur;
            const double tail = std::min(1.0, (dur - t) / 0.01);
            m_samples[at] += amp * env * tail * waveAt(w, phase);
        }
    }

    // Noise through a one-pole low-pass whose cutoff glides from c0 to c1.
    void noise(double t0, double dur, double amp, double c0, double c1, double decay,
               NameRandom& random, bool highPass = false) {
        const int start = static_cast<int>(t0 * m_rate);
        const int n = static_cast<int>(dur * m_rate);
        double lp = 0;
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            if (at >= m_samples.size()) {
                break;
            }
            const double t = static_cast<double>(i) / m_rate;
            const double cutoff = c0 * std::pow(c1 / c0, t / dur);
            const double a = 1 - std::exp(-2 * kPi * cutoff / m_rate);
            const double x = random.range(-1, 1);
            lp += a * (x - lp);
            const double v = highPass ? x - lp : lp;
            const double env = (decay > 0 ? std::exp(-t / decay) : 1 - t / dur) *
                               std::min(1.0, t / 0.002) * std::min(1.0, (dur - t) / 0.01);
            m_samples[at] += amp * env * v;
        }
    }

    // Retro noise: a 15-bit shift register clocked at a fixed rate.
    void lfsrNoise(double t0, double dur, double amp, double clockHz, double decay) {
        const int start = static_cast<int>(t0 * m_rate);
        const int n = static_cast<int>(dur * m_rate);
        unsigned reg = 0x4001;
        double acc = 0;
        double out = 1;
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            if (at >= m_samples.size()) {
                break;
            }
            acc += clockHz / m_rate;
            while (acc >= 1) {
                acc -= 1;
                const unsigned bit = (reg ^ (reg >> 1)) & 1;
                reg = (reg >> 1) | (bit << 14);
                out = (reg & 1) ? 1 : -1;
            }
            const double t = static_cast<double>(i) / m_rate;
            m_samples[at] += amp * out * std::exp(-t / decay) * std::min(1.0, (dur - t) / 0.01);
        }
    }

    // Plucked string (Karplus-Strong).
    void pluck(double t0, double dur, double hz, double amp, NameRandom& random,
               double damping = 0.996) {
        const int period = std::max(2, static_cast<int>(m_rate / hz));
        std::vector<double> line(static_cast<size_t>(period));
        for (double& v : line) {
            v = random.range(-1, 1);
        }
        const int start = static_cast<int>(t0 * m_rate);
        const int n = static_cast<int>(dur * m_rate);
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            if (at >= m_samples.size()) {
                break;
            }
            const size_t k = static_cast<size_t>(i % period);
            const size_t next = (k + 1) % line.size();
            const double v = line[k];
            line[k] = damping * 0.5 * (line[k] + line[next]);
            const double t = static_cast<double>(i) / m_rate;
            m_samples[at] += amp * v * std::min(1.0, (dur - t) / 0.02);
        }
    }

    // Metal: inharmonic partials, each decaying at its own rate.
    void bell(double t0, double dur, double hz, double amp, const std::vector<double>& ratios,
              double decay) {
        for (size_t i = 0; i < ratios.size(); ++i) {
            tone(t0, dur, hz * ratios[i], hz * ratios[i] * 0.999, Wave::Sine, amp / (1 + i * 0.6),
                 0.002, decay / (1 + i * 0.5));
        }
    }

    // A sung vowel: a pulse train through two formant resonators.
    void vowel(double t0, double dur, double hz0, double hz1, double f1a, double f2a, double f1b,
               double f2b, double amp) {
        const int start = static_cast<int>(t0 * m_rate);
        const int n = static_cast<int>(dur * m_rate);
        double phase = 0;
        double y1[2] = {0, 0}, y2[2] = {0, 0};
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(start + i);
            if (at >= m_samples.size()) {
                break;
            }
            const double u = static_cast<double>(i) / n;
            const double hz = hz0 * std::pow(hz1 / hz0, u);
            phase += hz / m_rate;
            const double src = waveAt(Wave::Saw, phase);
            const double fr[2] = {f1a + (f1b - f1a) * u, f2a + (f2b - f2a) * u};
            double out = 0;
            for (int k = 0; k < 2; ++k) {
                const double r = 0.985;
                const double c = 2 * r * std::cos(2 * kPi * fr[k] / m_rate);
                const double y = (1 - r) * src + c * y1[k] - r * r * y2[k];
                y2[k] = y1[k];
                y1[k] = y;
                out += y * (k == 0 ? 1.0 : 0.6);
            }
            const double env = std::min(1.0, u * 12) * std::min(1.0, (1 - u) * 6);
            m_samples[at] += amp * env * out;
        }
    }
};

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
        if (fade > 0 && s.size() - 1 - i < fade) {
            g *= static_cast<double>(s.size() - 1 - i) / fade;
        }
        s[i] *= g;
    }
}

// ---- effects ---------------------------------------------------------------

void modernEffect(Track& t, const std::string& name, NameRandom& r, double len) {
    if (name == "cannon_prefire") {
        t.tone(0, len, 180, 720, Wave::Triangle, 0.6, 0.02, 0, 30, 14);
        t.noise(0, len, 0.15, 800, 4000, 0, r);
    } else if (name == "cannon_fire") {
        t.tone(0, len, 140, 45, Wave::Sine, 1.0, 0.002, 0.09);
        t.noise(0, len, 0.7, 5000, 300, 0.06, r);
        t.tone(0, 0.08, 900, 300, Wave::Triangle, 0.3, 0.001, 0.03);
    } else if (name == "transport") {
        const double notes[] = {72, 76, 79, 84, 88, 91};
        for (int i = 0; i < 6; ++i) {
            t.tone(i * 0.07, len - i * 0.07, noteHz(notes[i]), noteHz(notes[i]) * 1.01, Wave::Sine,
                   0.35, 0.005, 0.18);
        }
        t.noise(0, len, 0.25, 1500, 9000, 0.35, r, true);
    } else if (name == "bloop_stick") {
        t.tone(0, len, 620, 240, Wave::Sine, 0.9, 0.002, 0.04);
        t.noise(0, 0.03, 0.2, 3000, 1000, 0.01, r);
    } else if (name == "bloop_bounce") {
        t.tone(0, len, 300, 700, Wave::Sine, 0.8, 0.002, 0.05);
    } else if (name == "drill_press") {
        for (int i = 0; i < 3; ++i) {
            t.tone(i * 0.35, 0.35, 90, 60, Wave::Saw, 0.4, 0.005, 0.12);
            t.noise(i * 0.35, 0.3, 0.5, 2500, 400, 0.08, r);
        }
        t.tone(0, len, 55, 50, Wave::Square, 0.15, 0.05, 0);
    } else if (name == "gong") {
        t.bell(0, len, 110, 0.7, {1.0, 1.47, 2.09, 2.56, 3.12, 4.2}, 1.1);
        t.noise(0, 0.05, 0.3, 2000, 500, 0.02, r);
    } else if (name == "please") {
        // "plea-se": two sung notes, the second lower, with a vowel glide
        t.vowel(0.0, len * 0.45, 520, 560, 300, 2300, 320, 2200, 0.9);
        t.vowel(len * 0.42, len * 0.58, 440, 400, 420, 2000, 600, 1700, 0.9);
    } else if (name == "fireworks_1" || name == "fireworks_2") {
        const int bursts = name == "fireworks_1" ? 1 : 2;
        for (int b = 0; b < bursts; ++b) {
            const double at = b * 0.4;
            t.noise(at, 0.3, 0.8, 3000, 200, 0.08, r);
            for (int i = 0; i < 40; ++i) {
                t.noise(at + 0.1 + r.range(0, len - at - 0.15), 0.015, r.range(0.1, 0.35), 6000,
                        6000, 0.004, r, true);
            }
        }
    } else if (name == "stone_rumble") {
        t.noise(0, len, 1.0, 180, 90, 0, r);
        t.tone(0, len, 45, 40, Wave::Sine, 0.5, 0.1, 0, 60, 9);
    } else if (name == "stone_explode") {
        t.noise(0, len, 1.0, 6000, 120, 0.18, r);
        t.tone(0, 0.4, 90, 35, Wave::Sine, 0.8, 0.002, 0.12);
    } else if (name == "rowbuilder") {
        for (int i = 0; i < 5; ++i) {
            const double hz = noteHz(60 + i * 3);
            t.tone(i * 0.1, 0.2, hz, hz, Wave::Triangle, 0.5, 0.003, 0.06);
            t.noise(i * 0.1, 0.03, 0.2, 2500, 1000, 0.01, r);
        }
    } else if (name == "fanfare_full" || name == "fanfare_a" || name == "fanfare_b" ||
               name == "fanfare_bonus") {
        std::vector<std::pair<double, double>> notes; // midi, beats
        if (name == "fanfare_full") {
            notes = {{67, 1}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {79, 4}};
        } else if (name == "fanfare_a") {
            notes = {{72, 1}, {76, 1}, {79, 3}};
        } else if (name == "fanfare_b") {
            notes = {{74, 1}, {77, 1}, {81, 3}};
        } else {
            notes = {{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 0.5}, {88, 0.5}, {91, 3}};
        }
        double total = 0;
        for (const auto& n : notes) {
            total += n.second;
        }
        const double beat = (len - 0.25) / total;
        double at = 0;
        for (const auto& n : notes) {
            const double hz = noteHz(n.first);
            const double d = std::min(len - at, n.second * beat + 0.2);
            t.tone(at, d, hz, hz, Wave::Saw, 0.3, 0.02, 0.6, 8, 5);
            t.tone(at, d, hz * 0.5, hz * 0.5, Wave::Square, 0.12, 0.02, 0.6);
            if (name == "fanfare_bonus") {
                t.tone(at, d, hz * 2, hz * 2, Wave::Sine, 0.2, 0.002, 0.2);
            }
            at += n.second * beat;
        }
    } else if (name == "wedied") {
        const double notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            const double d = i == 3 ? len - 1.2 : 0.4;
            const double hz = noteHz(notes[i]);
            t.tone(i * 0.4, d, hz, i == 3 ? hz * 0.94 : hz, Wave::Saw, 0.35, 0.02, 0,
                   i == 3 ? 40 : 10, 6);
        }
    } else if (name == "spider_web") {
        t.noise(0, len, 0.8, 600, 7000, 0.2, r);
        t.tone(0, 0.25, 1200, 3000, Wave::Sine, 0.3, 0.002, 0.08);
    } else if (name == "spider_move") {
        for (int i = 0; i < 6; ++i) {
            t.noise(i * 0.035, 0.02, 0.6, 4000, 2000, 0.006, r, true);
        }
    } else {
        t.tone(0, len, 440, 440, Wave::Sine, 0.5, 0.01, 0.2);
    }
}

// The same events as chiptune: pulse waves, stepped pitch, shift-register noise.
void retroEffect(Track& t, const std::string& name, NameRandom& r, double len) {
    auto steps = [&](double t0, const std::vector<double>& midi, double stepLen, Wave w,
                     double amp) {
        for (size_t i = 0; i < midi.size(); ++i) {
            const double hz = noteHz(midi[i]);
            t.tone(t0 + i * stepLen, stepLen, hz, hz, w, amp, 0.001, stepLen * 2.5);
        }
    };
    if (name == "cannon_fire") {
        t.lfsrNoise(0, len, 0.6, 8000, 0.08);
        steps(0, {48, 43, 38, 33}, len / 4, Wave::Square, 0.4);
    } else if (name == "transport") {
        steps(0, {72, 76, 79, 84, 88, 91, 96, 100}, len / 8, Wave::Pulse25, 0.45);
    } else if (name == "bloop_stick") {
        steps(0, {76, 64}, len / 2, Wave::Square, 0.5);
    } else if (name == "bloop_bounce") {
        steps(0, {64, 76}, len / 2, Wave::Pulse25, 0.5);
    } else if (name == "drill_press") {
        for (int i = 0; i < 4; ++i) {
            t.lfsrNoise(i * len / 4, len / 4, 0.5, 3000, 0.06);
            steps(i * len / 4, {36, 31}, len / 8, Wave::Square, 0.3);
        }
    } else if (name == "rowbuilder") {
        steps(0, {60, 63, 66, 69, 72, 75, 78}, len / 7, Wave::Pulse12, 0.5);
    } else if (name == "gong") {
        for (int i = 0; i < 10; ++i) {
            const double hz = noteHz(45 + (i % 2) * 7);
            t.tone(i * len / 10, len / 10, hz, hz, Wave::Pulse25, 0.5 * std::exp(-i * 0.3), 0.001,
                   0);
        }
    } else if (name == "wedied") {
        steps(0, {67, 66, 65, 64, 63, 62, 61, 60}, len / 8, Wave::Square, 0.45);
    } else {
        std::vector<double> seq;
        if (name == "fanfare_full") {
            seq = {67, 72, 76, 79, 79, 76, 79, 84};
        } else if (name == "fanfare_a") {
            seq = {72, 76, 79, 84};
        } else if (name == "fanfare_b") {
            seq = {74, 77, 81, 86};
        } else {
            seq = {72, 76, 79, 84, 88, 91, 96, 96};
        }
        steps(0, seq, len / seq.size(), Wave::Pulse25, 0.45);
        (void)r;
    }
}

// ---- music -----------------------------------------------------------------

struct Song {
    double m_bpm;
    int m_beatsPerBar;
    int m_bars;
    int m_root;                // midi note of the key
    std::vector<int> m_scale;  // semitones
    std::vector<int> m_chords; // scale degree of each bar's chord, cycled
    int m_style;               // 0..5, picks the instruments
};

Song songFor(int index) {
    switch (index) {
    case 1: // Tobo's Glide: smooth, gliding lead over soft pads
        return {96, 4, 18, 62, {0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4}, 0};
    case 2: // Rudy's City Diner: bouncy diner piano and walking bass
        return {132, 4, 28, 60, {0, 2, 4, 5, 7, 9, 10}, {0, 3, 1, 4}, 1};
    case 3: // Kelmora's catch: a sea shanty in three
        return {132, 3, 36, 57, {0, 2, 3, 5, 7, 9, 10}, {0, 0, 6, 4}, 2};
    case 4: // Bristly Pyramids: plucked strings over toms
        return {100, 4, 20, 64, {0, 1, 4, 5, 7, 8, 10}, {0, 1, 0, 6}, 3};
    case 5: // Poppy Breeze: bright bell arpeggios
        return {120, 4, 24, 65, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 3}, 4};
    default: // Wexed Forest: slow, misty flutes
        return {84, 4, 16, 57, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 3, 6}, 5};
    }
}

int degreeNote(const Song& s, int degree, int octave) {
    const int n = static_cast<int>(s.m_scale.size());
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int d = degree - oct * n;
    return s.m_root + (octave + oct) * 12 + s.m_scale[static_cast<size_t>(d)];
}

void renderSong(Track& left, Track& right, const Song& s, NameRandom& r) {
    const double beat = 60.0 / s.m_bpm;
    const double bar = beat * s.m_beatsPerBar;
    // the melody comes from a seeded walk; each four-bar phrase repeats once
    std::vector<int> phrase;
    int degree = 4;
    for (int i = 0; i < s.m_beatsPerBar * 8; ++i) {
        degree = std::clamp(degree + r.between(-2, 2), 0, 11);
        phrase.push_back(r.uniform() < 0.2 ? -100 : degree);
    }
    auto both = [&](const std::function<void(Track&, double)>& voice, double pan) {
        voice(left, 1 - pan);
        voice(right, pan);
    };
    for (int b = 0; b < s.m_bars; ++b) {
        const double t0 = b * bar;
        const int chord = s.m_chords[static_cast<size_t>(b) % s.m_chords.size()];
        const int triad[3] = {degreeNote(s, chord, -1), degreeNote(s, chord + 2, -1),
                              degreeNote(s, chord + 4, -1)};
        // harmony
        for (int k = 0; k < 3; ++k) {
            const double hz = noteHz(triad[k]);
            const double pan = 0.3 + 0.2 * k;
            switch (s.m_style) {
            case 0:
            case 5:
                both(
                    [&](Track& t, double g) {
                        t.tone(t0, bar + 0.4, hz, hz, Wave::Triangle, 0.08 * g, 0.4, 0, 6,
                               0.3 + k * 0.1);
                    },
                    pan);
                break;
            case 1:
                for (int q = 0; q < s.m_beatsPerBar; q += 2) {
                    both(
                        [&](Track& t, double g) {
                            t.tone(t0 + (q + 1) * beat, beat * 0.9, hz * 2, hz * 2, Wave::Sine,
                                   0.09 * g, 0.003, 0.25);
                        },
                        pan);
                }
                break;
            case 2:
                for (int q = 1; q < s.m_beatsPerBar; ++q) {
                    both(
                        [&](Track& t, double g) {
                            t.tone(t0 + q * beat, beat * 0.8, hz * 2, hz * 2, Wave::Square,
                                   0.035 * g, 0.01, 0.3, 12, 6);
                        },
                        pan);
                }
                break;
            case 3:
                both([&](Track& t,
                         double g) { t.tone(t0, bar, hz, hz, Wave::Saw, 0.025 * g, 0.3, 0); },
                     pan);
                break;
            default:
                for (int q = 0; q < s.m_beatsPerBar * 2; ++q) {
                    const double nhz = noteHz(triad[(q + k) % 3] + 24);
                    if (q % 3 == k) {
                        both(
                            [&](Track& t, double g) {
                                t.bell(t0 + q * beat / 2, beat * 2, nhz, 0.05 * g, {1, 2.76, 5.4},
                                       0.35);
                            },
                            pan);
                    }
                }
                break;
            }
        }
        // bass
        for (int q = 0; q < s.m_beatsPerBar; ++q) {
            const bool strong = q == 0 || (s.m_beatsPerBar == 4 && q == 2);
            if (s.m_style != 1 && !strong) {
                continue;
            }
            int note = triad[0] - 12;
            if (s.m_style == 1) {
                const int walk[4] = {0, 2, 4, 5};
                note = degreeNote(s, chord + walk[q], -2);
            }
            const double hz = noteHz(note);
            both(
                [&](Track& t, double g) {
                    t.tone(t0 + q * beat, beat * (strong ? 1.6 : 0.9), hz, hz,
                           s.m_style == 2 ? Wave::Triangle : Wave::Sine, 0.22 * g, 0.005, 0.5);
                },
                0.5);
        }
        // drums
        for (int q = 0; q < s.m_beatsPerBar * 2; ++q) {
            const double at = t0 + q * beat / 2;
            const bool down = q % 2 == 0;
            if (s.m_style == 5) {
                if (q == 0) {
                    both(
                        [&](Track& t, double g) {
                            t.tone(at, 0.5, 90, 50, Wave::Sine, 0.2 * g, 0.005, 0.15);
                        },
                        0.5);
                }
                continue;
            }
            if (down && (q / 2) % 2 == 0) {
                both([&](Track& t,
                         double g) { t.tone(at, 0.3, 120, 45, Wave::Sine, 0.4 * g, 0.002, 0.08); },
                     0.5);
            }
            if (down && (q / 2) % 2 == 1 && s.m_style != 3) {
                NameRandom hit(static_cast<uint64_t>(b * 64 + q));
                both(
                    [&](Track& t, double g) {
                        NameRandom copy = hit;
                        t.noise(at, 0.18, 0.22 * g, 4000, 1500, 0.05, copy);
                    },
                    0.5);
            }
            if (s.m_style == 3 && q % 3 == 0) {
                both([&](Track& t,
                         double g) { t.tone(at, 0.3, 180, 110, Wave::Sine, 0.25 * g, 0.002, 0.1); },
                     0.35);
            }
            NameRandom hat(static_cast<uint64_t>(b * 64 + q + 7));
            both(
                [&](Track& t, double g) {
                    NameRandom copy = hat;
                    t.noise(at, 0.05, 0.06 * g, 7000, 7000, 0.015, copy, true);
                },
                0.7);
        }
        // melody: rests in the first two bars, and phrase repeats
        if (b < 2) {
            continue;
        }
        const int steps = s.m_beatsPerBar;
        for (int q = 0; q < steps; ++q) {
            const int deg = phrase[static_cast<size_t>(((b - 2) % 8) * steps + q) % phrase.size()];
            if (deg < -50) {
                continue;
            }
            const double hz = noteHz(degreeNote(s, deg, 0) + (s.m_style == 4 ? 12 : 0));
            const double at = t0 + q * beat;
            const double pan = 0.55;
            switch (s.m_style) {
            case 0:
                both(
                    [&](Track& t, double g) {
                        t.tone(at, beat * 1.2, hz * 0.97, hz, Wave::Sine, 0.16 * g, 0.05, 0.6, 10,
                               5);
                    },
                    pan);
                break;
            case 1:
                both(
                    [&](Track& t, double g) {
                        t.tone(at, beat, hz, hz, Wave::Triangle, 0.15 * g, 0.003, 0.2);
                        t.tone(at, beat, hz * 2, hz * 2, Wave::Sine, 0.05 * g, 0.003, 0.1);
                    },
                    pan);
                break;
            case 2:
                both(
                    [&](Track& t, double g) {
                        t.tone(at, beat * 0.95, hz, hz, Wave::Pulse25, 0.06 * g, 0.02, 0.6, 15, 6);
                    },
                    pan);
                break;
            case 3: {
                NameRandom pl(static_cast<uint64_t>(b * 16 + q));
                both(
                    [&](Track& t, double g) {
                        NameRandom copy = pl;
                        t.pluck(at, beat * 1.5, hz, 0.3 * g, copy);
                    },
                    pan);
                break;
            }
            case 4:
                both(
                    [&](Track& t, double g) {
                        t.tone(at, beat * 0.9, hz, hz, Wave::Square, 0.05 * g, 0.005, 0.25);
                    },
                    pan);
                break;
            default: {
                NameRandom br(static_cast<uint64_t>(b * 16 + q + 3));
                both(
                    [&](Track& t, double g) {
                        t.tone(at, beat * 1.8, hz, hz, Wave::Sine, 0.15 * g, 0.12, 0, 14, 4.5);
                        NameRandom copy = br;
                        t.noise(at, beat * 1.5, 0.02 * g, 3000, 3000, 0, copy);
                    },
                    pan);
                break;
            }
            }
        }
    }
}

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
    ogg_stream_init(&os, static_cast<int>(textCrc32(member)));
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    bool ok = true;
    auto writePage = [&]() {
        ok = ok && std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), file) ==
                       static_cast<size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), file) ==
                       static_cast<size_t>(og.body_len);
    };
    while (ogg_stream_flush(&os, &og) != 0) {
        writePage();
    }
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t chunk = 1024;
    bool eos = false;
    for (size_t pos = 0; !eos;) {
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
        if (n == 0 && !eos) {
            // everything is out once the last packet's page is written
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage();
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        error = path + ": write failed";
    }
    return ok;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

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
    const double loop = song.m_bars * song.m_beatsPerBar * 60.0 / song.m_bpm;
    const double tail = 3.0;
    Track left(rate, loop + tail), right(rate, loop + tail);
    renderSong(left, right, song, random);
    // Fold the tail that rings past the loop's end back onto its start, so
    // the rewind continues every note that was still sounding.
    const size_t n = static_cast<size_t>(std::lround(loop * rate));
    for (Track* t : {&left, &right}) {
        for (size_t i = n; i < t->m_samples.size(); ++i) {
            t->m_samples[i - n] += t->m_samples[i];
        }
        t->m_samples.resize(n);
    }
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
        const float gain = kDecodedLimit * 0.95f / peak;
        for (float& v : level) {
            v *= gain;
        }
    }
    error = e.m_path + ": decoded peak stays above -1 dBFS";
    return false;
}
