/*
 * Adds synthesised voices to a Track's sample buffer. A voice turns its start and duration into
 * sample indices, works out a source value and an envelope for each sample, and adds their product
 * to what is already there, so voices may overlap and nothing is levelled here. bell is built from
 * calls to tone, and tone and vowel take their source from waveAt. noise and pluck draw from the
 * caller's generator, so the order of those calls shapes the result.
 */
#include "tools/assetgen/Track.h"

#include "tools/assetgen/ArtPi.h"

#include <algorithm>

// Only the fraction of phase counts, and floor keeps that true below zero: -0.25 becomes 0.75.
double waveAt(Wave w, double phase) {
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

void Track::tone(double t0, double dur, double f0, double f1, Wave w, double amp, double attack,
                 double decay, double vibrato, double vibHz) {
    const int start = static_cast<int>(t0 * m_rate);
    const int n = static_cast<int>(dur * m_rate);
    // Phase is summed sample by sample, so the wave stays continuous while glide and vibrato
    // change the frequency.
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(start + i);
        if (at >= m_samples.size()) {
            break;
        }
        const double t = static_cast<double>(i) / m_rate;
        // The glide works by ratio, so f0 must not be zero: 200 to 800 Hz passes 400 halfway. A
        // vibrato of 100 swings a semitone each way.
        const double f = f0 * std::pow(f1 / f0, t / dur) *
                         std::pow(2.0, vibrato / 1200.0 * std::sin(2 * kPi * vibHz * t));
        phase += f / m_rate;
        double env = t < attack ? t / attack : 1.0;
        // A decay of zero or less selects the straight fade to silence.
        env *= decay > 0 ? std::exp(-(t) / decay) : 1.0 - t / dur;
        // Fades the last 10 ms, since an exponential decay never reaches zero and would click when
        // cut.
        const double tail = std::min(1.0, (dur - t) / 0.01);
        m_samples[at] += amp * env * tail * waveAt(w, phase);
    }
}

void Track::noise(double t0, double dur, double amp, double c0, double c1, double decay,
                  NameRandom& random, bool highPass) {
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
        // Converts the cutoff to a one-pole coefficient: 1000 Hz at a rate of 44100 gives about
        // 0.13.
        const double a = 1 - std::exp(-2 * kPi * cutoff / m_rate);
        const double x = random.range(-1, 1);
        lp += a * (x - lp);
        const double v = highPass ? x - lp : lp;
        const double env = (decay > 0 ? std::exp(-t / decay) : 1 - t / dur) *
                           std::min(1.0, t / 0.002) * std::min(1.0, (dur - t) / 0.01);
        m_samples[at] += amp * env * v;
    }
}

void Track::lfsrNoise(double t0, double dur, double amp, double clockHz, double decay) {
    const int start = static_cast<int>(t0 * m_rate);
    const int n = static_cast<int>(dur * m_rate);
    // The seed must not be zero, or the feedback bit would stay 0 and the register would never
    // change.
    unsigned reg = 0x4001;
    double acc = 0;
    double out = 1;
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(start + i);
        if (at >= m_samples.size()) {
            break;
        }
        acc += clockHz / m_rate;
        // Runs several shifts per sample when clockHz exceeds the rate; between clocks the last
        // output is held.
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

void Track::pluck(double t0, double dur, double hz, double amp, NameRandom& random,
                  double damping) {
    // The period is cut to whole samples, so pitch is approximate: 44100 / 440 gives 100.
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
        // Averaging neighbours dulls the tone on each trip round the line, so high notes, with
        // shorter lines, die sooner.
        line[k] = damping * 0.5 * (line[k] + line[next]);
        const double t = static_cast<double>(i) / m_rate;
        m_samples[at] += amp * v * std::min(1.0, (dur - t) / 0.02);
    }
}

void Track::bell(double t0, double dur, double hz, double amp, const std::vector<double>& ratios,
                 double decay) {
    // Higher entries are quieter and shorter: the third has amp / 2.2 and half the decay.
    for (size_t i = 0; i < ratios.size(); ++i) {
        tone(t0, dur, hz * ratios[i], hz * ratios[i] * 0.999, Wave::Sine, amp / (1 + i * 0.6),
             0.002, decay / (1 + i * 0.5));
    }
}

void Track::vowel(double t0, double dur, double hz0, double hz1, double f1a, double f2a, double f1b,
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
            // Places the resonance at the gliding formant; r below 1 makes the ringing die away.
            const double c = 2 * r * std::cos(2 * kPi * fr[k] / m_rate);
            const double y = (1 - r) * src + c * y1[k] - r * r * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            out += y * (k == 0 ? 1.0 : 0.6);
        }
        // Rises over the first twelfth of the note and falls over the last sixth.
        const double env = std::min(1.0, u * 12) * std::min(1.0, (1 - u) * 6);
        m_samples[at] += amp * env * out;
    }
}
