/*
 * Composes looping songs by arithmetic on scale degrees and draws them note by note into two
 * tracks. songFor supplies the settings; renderSong works out the melody phrase once, then for
 * each bar builds the chord and lets harmony, bass, drums and melody add their notes. These four
 * share no state beyond the tracks, the song and the bar. The caller's generator is used up by the
 * melody phrase alone, while noise and plucks seed their own from bar and step, so changing one
 * voice leaves the others as they were.
 */
#include "tools/assetgen/MusicArt.h"

#include <algorithm>
#include <cstdint>
#include <functional>

// The braces fill Song by position: tempo, beats per bar, bars, root, scale, chords, style. A
// field added in the middle of the struct would shift the values after it.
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

namespace {

// Turns a scale degree into a midi note, carrying degrees outside the scale into neighbouring
// octaves. Negative degrees round down: with seven notes, -1 gives oct -1 and d 6, the top note
// one octave below. The scale must not be empty, since n is a divisor.
int degreeNote(const Song& s, int degree, int octave) {
    const int n = static_cast<int>(s.m_scale.size());
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int d = degree - oct * n;
    return s.m_root + (octave + oct) * 12 + s.m_scale[static_cast<size_t>(d)];
}

// The two channels a voice is drawn into, louder on the side it is panned to.
struct Stereo {
    Track& m_left;
    Track& m_right;

    // voice(track, gain); pan 0 is hard left, 1 hard right.
    void both(const std::function<void(Track&, double)>& voice, double pan) {
        // The two gains add up to 1, so 0.5 gives each side half. The voice runs twice and must
        // not change anything the second run depends on.
        voice(m_left, 1 - pan);
        voice(m_right, pan);
    }
};

// One bar of the song being drawn: its number, its start in seconds and the
// three notes of its chord.
struct Bar {
    int m_index;
    double m_start;
    int m_chord;
    int m_triad[3];
};

// The melody comes from a seeded walk; each four-bar phrase repeats once.
std::vector<int> melodyPhrase(const Song& s, NameRandom& r) {
    std::vector<int> phrase;
    // The walk starts on degree 4, moves by at most two per beat and is held within 0 to 11. It
    // yields one value per beat for eight bars.
    int degree = 4;
    for (int i = 0; i < s.m_beatsPerBar * 8; ++i) {
        degree = std::clamp(degree + r.between(-2, 2), 0, 11);
        // -100 marks a rest, about one beat in five. The walk has moved on even when the beat is
        // silent.
        phrase.push_back(r.uniform() < 0.2 ? -100 : degree);
    }
    return phrase;
}

void harmony(Stereo& out, const Song& s, const Bar& bar, double beat) {
    const double t0 = bar.m_start;
    const double barLength = beat * s.m_beatsPerBar;
    for (int k = 0; k < 3; ++k) {
        const double hz = noteHz(bar.m_triad[k]);
        // The chord's three notes are spread over the stereo field at 0.3, 0.5 and 0.7.
        const double pan = 0.3 + 0.2 * k;
        switch (s.m_style) {
        case 0:
        case 5:
            out.both(
                [&](Track& t, double g) {
                    t.tone(t0, barLength + 0.4, hz, hz, Wave::Triangle, 0.08 * g, 0.4, 0, 6,
                           0.3 + k * 0.1);
                },
                pan);
            break;
        case 1:
            for (int q = 0; q < s.m_beatsPerBar; q += 2) {
                out.both(
                    [&](Track& t, double g) {
                        // q steps by two and the note falls one beat later, so in four-four the
                        // chord sounds on the second and fourth beats.
                        t.tone(t0 + (q + 1) * beat, beat * 0.9, hz * 2, hz * 2, Wave::Sine,
                               0.09 * g, 0.003, 0.25);
                    },
                    pan);
            }
            break;
        case 2:
            // Starting at 1 leaves the first beat to the bass, which gives the waltz-like pattern
            // of one low note and two chords.
            for (int q = 1; q < s.m_beatsPerBar; ++q) {
                out.both(
                    [&](Track& t, double g) {
                        t.tone(t0 + q * beat, beat * 0.8, hz * 2, hz * 2, Wave::Square, 0.035 * g,
                               0.01, 0.3, 12, 6);
                    },
                    pan);
            }
            break;
        case 3:
            out.both([&](Track& t,
                         double g) { t.tone(t0, barLength, hz, hz, Wave::Saw, 0.025 * g, 0.3, 0); },
                     pan);
            break;
        default:
            for (int q = 0; q < s.m_beatsPerBar * 2; ++q) {
                const double nhz = noteHz(bar.m_triad[(q + k) % 3] + 24);
                // One chord note sounds per half beat, since just one k matches q. The index is
                // then 2k modulo 3, so the arpeggio runs root, fifth, third, two octaves above the
                // triad.
                if (q % 3 == k) {
                    out.both(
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
}

void bass(Stereo& out, const Song& s, const Bar& bar, double beat) {
    const double t0 = bar.m_start;
    for (int q = 0; q < s.m_beatsPerBar; ++q) {
        // In four-four the first and third beats are strong, in three-four the first. Styles other
        // than 1 play these alone.
        const bool strong = q == 0 || (s.m_beatsPerBar == 4 && q == 2);
        if (s.m_style != 1 && !strong) {
            continue;
        }
        int note = bar.m_triad[0] - 12;
        if (s.m_style == 1) {
            // Steps on the scale above the chord's root, one per beat, so a bar may have at most
            // four beats. On chord 0 of song 2 the notes are 36, 40, 43 and 45.
            const int walk[4] = {0, 2, 4, 5};
            note = degreeNote(s, bar.m_chord + walk[q], -2);
        }
        const double hz = noteHz(note);
        out.both(
            [&](Track& t, double g) {
                t.tone(t0 + q * beat, beat * (strong ? 1.6 : 0.9), hz, hz,
                       s.m_style == 2 ? Wave::Triangle : Wave::Sine, 0.22 * g, 0.005, 0.5);
            },
            0.5);
    }
}

void drums(Stereo& out, const Song& s, const Bar& bar, double beat) {
    const int b = bar.m_index;
    const double t0 = bar.m_start;
    // q counts half beats, so even values fall on the beat.
    for (int q = 0; q < s.m_beatsPerBar * 2; ++q) {
        const double at = t0 + q * beat / 2;
        const bool down = q % 2 == 0;
        if (s.m_style == 5) {
            if (q == 0) {
                out.both(
                    [&](Track& t, double g) {
                        t.tone(at, 0.5, 90, 50, Wave::Sine, 0.2 * g, 0.005, 0.15);
                    },
                    0.5);
            }
            continue;
        }
        // The low drum takes the first and third beats, the noise hit below the second and fourth.
        if (down && (q / 2) % 2 == 0) {
            out.both([&](Track& t,
                         double g) { t.tone(at, 0.3, 120, 45, Wave::Sine, 0.4 * g, 0.002, 0.08); },
                     0.5);
        }
        if (down && (q / 2) % 2 == 1 && s.m_style != 3) {
            NameRandom hit(static_cast<uint64_t>(b * 64 + q));
            out.both(
                [&](Track& t, double g) {
                    // Both channels start from the same generator state and so get the same noise
                    // at different gains. With one shared generator the right side would differ
                    // from the left.
                    NameRandom copy = hit;
                    t.noise(at, 0.18, 0.22 * g, 4000, 1500, 0.05, copy);
                },
                0.5);
        }
        // Hits on half beats 0, 3 and 6 split a four-four bar into groups of 3, 3 and 2.
        if (s.m_style == 3 && q % 3 == 0) {
            out.both([&](Track& t,
                         double g) { t.tone(at, 0.3, 180, 110, Wave::Sine, 0.25 * g, 0.002, 0.1); },
                     0.35);
        }
        // The offset of 7 keeps these seeds apart from those of the noise hit: within a four-beat
        // bar they run from 7 to 14, the others are 2 and 6.
        NameRandom hat(static_cast<uint64_t>(b * 64 + q + 7));
        out.both(
            [&](Track& t, double g) {
                NameRandom copy = hat;
                t.noise(at, 0.05, 0.06 * g, 7000, 7000, 0.015, copy, true);
            },
            0.7);
    }
}

// The melody rests in the first two bars, then plays the phrase over and over.
void melody(Stereo& out, const Song& s, const Bar& bar, double beat,
            const std::vector<int>& phrase) {
    const int b = bar.m_index;
    const double t0 = bar.m_start;
    if (b < 2) {
        return;
    }
    const int steps = s.m_beatsPerBar;
    for (int q = 0; q < steps; ++q) {
        // The phrase spans eight bars, so bars 2 to 9 play it once and bar 10 starts it again.
        // Song 1 with its 18 bars fits exactly two passes.
        const int deg = phrase[static_cast<size_t>(((b - 2) % 8) * steps + q) % phrase.size()];
        // Real degrees lie between 0 and 11, so anything this low is the rest mark.
        if (deg < -50) {
            continue;
        }
        const double hz = noteHz(degreeNote(s, deg, 0) + (s.m_style == 4 ? 12 : 0));
        const double at = t0 + q * beat;
        const double pan = 0.55;
        switch (s.m_style) {
        case 0:
            out.both(
                [&](Track& t, double g) {
                    t.tone(at, beat * 1.2, hz * 0.97, hz, Wave::Sine, 0.16 * g, 0.05, 0.6, 10, 5);
                },
                pan);
            break;
        case 1:
            out.both(
                [&](Track& t, double g) {
                    t.tone(at, beat, hz, hz, Wave::Triangle, 0.15 * g, 0.003, 0.2);
                    t.tone(at, beat, hz * 2, hz * 2, Wave::Sine, 0.05 * g, 0.003, 0.1);
                },
                pan);
            break;
        case 2:
            out.both(
                [&](Track& t, double g) {
                    t.tone(at, beat * 0.95, hz, hz, Wave::Pulse25, 0.06 * g, 0.02, 0.6, 15, 6);
                },
                pan);
            break;
        case 3: {
            // Seeding from bar and beat gives a note the same pluck whatever was drawn before it.
            NameRandom pl(static_cast<uint64_t>(b * 16 + q));
            out.both(
                [&](Track& t, double g) {
                    NameRandom copy = pl;
                    t.pluck(at, beat * 1.5, hz, 0.3 * g, copy);
                },
                pan);
            break;
        }
        case 4:
            out.both(
                [&](Track& t, double g) {
                    t.tone(at, beat * 0.9, hz, hz, Wave::Square, 0.05 * g, 0.005, 0.25);
                },
                pan);
            break;
        default: {
            NameRandom br(static_cast<uint64_t>(b * 16 + q + 3));
            out.both(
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

} // namespace

void renderSong(Track& left, Track& right, const Song& s, NameRandom& r) {
    // At 96 beats per minute a beat lasts 0.625 s, a four-beat bar 2.5 s and 18 bars 45 s.
    const double beat = 60.0 / s.m_bpm;
    const double bar = beat * s.m_beatsPerBar;
    const std::vector<int> phrase = melodyPhrase(s, r);
    Stereo out{left, right};
    for (int b = 0; b < s.m_bars; ++b) {
        const int chord = s.m_chords[static_cast<size_t>(b) % s.m_chords.size()];
        // Stacks every other scale degree, one octave below the root. Chord 5 of song 1 takes
        // degrees 5, 7 and 9, which are the midi notes 59, 62 and 66.
        const Bar thisBar = {
            b,
            b * bar,
            chord,
            {degreeNote(s, chord, -1), degreeNote(s, chord + 2, -1), degreeNote(s, chord + 4, -1)}};
        harmony(out, s, thisBar, beat);
        bass(out, s, thisBar, beat);
        drums(out, s, thisBar, beat);
        melody(out, s, thisBar, beat, phrase);
    }
}
