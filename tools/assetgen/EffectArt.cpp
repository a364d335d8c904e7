/*
 * Draws each named sound by laying tones and noise bursts over one another in the Track it is
 * given, with times in seconds from the track's start. The modern set looks the name up in a table
 * of small functions, while the retro set is one chain of name tests around a helper that plays
 * notes in a row. Modern effects that need chance draw it from the caller's NameRandom, so the
 * order of those draws is part of the sound; the retro set draws none.
 */
#include "tools/assetgen/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Effect = void (*)(Track& t, const std::string& name, NameRandom& r, double len);

void cannonPrefire(Track& t, const std::string&, NameRandom& r, double len) {
    t.tone(0, len, 180, 720, Wave::Triangle, 0.6, 0.02, 0, 30, 14);
    t.noise(0, len, 0.15, 800, 4000, 0, r);
}

void cannonFire(Track& t, const std::string&, NameRandom& r, double len) {
    t.tone(0, len, 140, 45, Wave::Sine, 1.0, 0.002, 0.09);
    t.noise(0, len, 0.7, 5000, 300, 0.06, r);
    t.tone(0, 0.08, 900, 300, Wave::Triangle, 0.3, 0.001, 0.03);
}

void transport(Track& t, const std::string&, NameRandom& r, double len) {
    const double notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        // Each note starts 0.07 s after the last but runs to the same end, so the six pile up into
        // a chord. The last starts at 0.35 s, so len has to be longer than that.
        t.tone(i * 0.07, len - i * 0.07, noteHz(notes[i]), noteHz(notes[i]) * 1.01, Wave::Sine,
               0.35, 0.005, 0.18);
    }
    t.noise(0, len, 0.25, 1500, 9000, 0.35, r, true);
}

// Falls in pitch where bloopBounce rises, so the ear can tell a stick from a bounce; the retro
// pair keeps the same contrast with notes 76, 64 and 64, 76.
void bloopStick(Track& t, const std::string&, NameRandom& r, double len) {
    t.tone(0, len, 620, 240, Wave::Sine, 0.9, 0.002, 0.04);
    t.noise(0, 0.03, 0.2, 3000, 1000, 0.01, r);
}

void bloopBounce(Track& t, const std::string&, NameRandom&, double len) {
    t.tone(0, len, 300, 700, Wave::Sine, 0.8, 0.002, 0.05);
}

void drillPress(Track& t, const std::string&, NameRandom& r, double len) {
    for (int i = 0; i < 3; ++i) {
        // The three strokes start at 0, 0.35 and 0.7 s and end at 1.05 s whatever len is; just the
        // low hum below stretches with len.
        t.tone(i * 0.35, 0.35, 90, 60, Wave::Saw, 0.4, 0.005, 0.12);
        t.noise(i * 0.35, 0.3, 0.5, 2500, 400, 0.08, r);
    }
    t.tone(0, len, 55, 50, Wave::Square, 0.15, 0.05, 0);
}

void gong(Track& t, const std::string&, NameRandom& r, double len) {
    t.bell(0, len, 110, 0.7, {1.0, 1.47, 2.09, 2.56, 3.12, 4.2}, 1.1);
    t.noise(0, 0.05, 0.3, 2000, 500, 0.02, r);
}

// "plea-se": two sung notes, the second lower, with a vowel glide.
void please(Track& t, const std::string&, NameRandom&, double len) {
    // The first syllable ends at 0.45 of len and the second starts at 0.42, so they overlap
    // slightly and the word has no gap. The second ends exactly at len, as 0.42 + 0.58 = 1.
    t.vowel(0.0, len * 0.45, 520, 560, 300, 2300, 320, 2200, 0.9);
    t.vowel(len * 0.42, len * 0.58, 440, 400, 420, 2000, 600, 1700, 0.9);
}

void fireworks(Track& t, const std::string& name, NameRandom& r, double len) {
    // Both fireworks names share this function, and the name alone decides whether a second burst
    // follows at 0.4 s.
    const int bursts = name == "fireworks_1" ? 1 : 2;
    for (int b = 0; b < bursts; ++b) {
        const double at = b * 0.4;
        t.noise(at, 0.3, 0.8, 3000, 200, 0.08, r);
        for (int i = 0; i < 40; ++i) {
            // Forty short crackles follow each burst at random times. The latest can start at len
            // - 0.05 and lasts 0.015 s, so none runs past len. The range stays positive while len
            // is above at + 0.15, which is 0.55 s for the second burst.
            t.noise(at + 0.1 + r.range(0, len - at - 0.15), 0.015, r.range(0.1, 0.35), 6000, 6000,
                    0.004, r, true);
        }
    }
}

void stoneRumble(Track& t, const std::string&, NameRandom& r, double len) {
    t.noise(0, len, 1.0, 180, 90, 0, r);
    t.tone(0, len, 45, 40, Wave::Sine, 0.5, 0.1, 0, 60, 9);
}

void stoneExplode(Track& t, const std::string&, NameRandom& r, double len) {
    t.noise(0, len, 1.0, 6000, 120, 0.18, r);
    t.tone(0, 0.4, 90, 35, Wave::Sine, 0.8, 0.002, 0.12);
}

void rowbuilder(Track& t, const std::string&, NameRandom& r, double) {
    for (int i = 0; i < 5; ++i) {
        // Climbs three semitones a step, 60 to 72. Notes last 0.2 s but start 0.1 s apart, so each
        // overlaps the next, and the run ends at 0.6 s whatever len is.
        const double hz = noteHz(60 + i * 3);
        t.tone(i * 0.1, 0.2, hz, hz, Wave::Triangle, 0.5, 0.003, 0.06);
        t.noise(i * 0.1, 0.03, 0.2, 2500, 1000, 0.01, r);
    }
}

void fanfare(Track& t, const std::string& name, NameRandom&, double len) {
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
    // Beats are scaled so that any tune fits len, with 0.25 s kept back for the ring of the last
    // note. fanfare_full has 10 beats, so a len of 2.25 gives 0.2 s a beat.
    const double beat = (len - 0.25) / total;
    double at = 0;
    for (const auto& n : notes) {
        const double hz = noteHz(n.first);
        // Each note rings 0.2 s into the next one. With the 0.25 s kept back, the last note ends
        // 0.05 s before len.
        const double d = std::min(len - at, n.second * beat + 0.2);
        t.tone(at, d, hz, hz, Wave::Saw, 0.3, 0.02, 0.6, 8, 5);
        t.tone(at, d, hz * 0.5, hz * 0.5, Wave::Square, 0.12, 0.02, 0.6);
        if (name == "fanfare_bonus") {
            t.tone(at, d, hz * 2, hz * 2, Wave::Sine, 0.2, 0.002, 0.2);
        }
        at += n.second * beat;
    }
}

void weDied(Track& t, const std::string&, NameRandom&, double len) {
    const double notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        // Three notes of 0.4 s, then the fourth takes all that is left from 1.2 s on and sags to
        // 0.94 of its pitch. len must be above 1.2.
        const double d = i == 3 ? len - 1.2 : 0.4;
        const double hz = noteHz(notes[i]);
        t.tone(i * 0.4, d, hz, i == 3 ? hz * 0.94 : hz, Wave::Saw, 0.35, 0.02, 0, i == 3 ? 40 : 10,
               6);
    }
}

void spiderWeb(Track& t, const std::string&, NameRandom& r, double len) {
    t.noise(0, len, 0.8, 600, 7000, 0.2, r);
    t.tone(0, 0.25, 1200, 3000, Wave::Sine, 0.3, 0.002, 0.08);
}

void spiderMove(Track& t, const std::string&, NameRandom& r, double) {
    for (int i = 0; i < 6; ++i) {
        // Six separate ticks, 0.02 s long and 0.035 s apart, over by 0.195 s whatever len is.
        t.noise(i * 0.035, 0.02, 0.6, 4000, 2000, 0.006, r, true);
    }
}

// Names are compared whole. Several names may share a function, as the fireworks and fanfares do,
// which is why the name is passed on to the function as well.
const struct {
    const char* m_name;
    Effect m_render;
} kModernEffects[] = {
    {"cannon_prefire", cannonPrefire},
    {"cannon_fire", cannonFire},
    {"transport", transport},
    {"bloop_stick", bloopStick},
    {"bloop_bounce", bloopBounce},
    {"drill_press", drillPress},
    {"gong", gong},
    {"please", please},
    {"fireworks_1", fireworks},
    {"fireworks_2", fireworks},
    {"stone_rumble", stoneRumble},
    {"stone_explode", stoneExplode},
    {"rowbuilder", rowbuilder},
    {"fanfare_full", fanfare},
    {"fanfare_a", fanfare},
    {"fanfare_b", fanfare},
    {"fanfare_bonus", fanfare},
    {"wedied", weDied},
    {"spider_web", spiderWeb},
    {"spider_move", spiderMove},
};

} // namespace

void modernEffect(Track& t, const std::string& name, NameRandom& r, double len) {
    for (const auto& effect : kModernEffects) {
        if (name == effect.m_name) {
            effect.m_render(t, name, r, len);
            // Leaves at once, or the fallback tone below would be mixed over the effect.
            return;
        }
    }
    t.tone(0, len, 440, 440, Wave::Sine, 0.5, 0.01, 0.2);
}

// The same events as chiptune: pulse waves, stepped pitch, shift-register noise.
void retroEffect(Track& t, const std::string& name, NameRandom& r, double len) {
    // Plays the notes back to back, each stepLen long at a fixed pitch. The run lasts stepLen
    // times the number of notes, so callers divide len by that number, and adding a note means
    // changing the divisor too.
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
            // Four strokes of len / 4, each with two notes of len / 8, together fill len.
            t.lfsrNoise(i * len / 4, len / 4, 0.5, 3000, 0.06);
            steps(i * len / 4, {36, 31}, len / 8, Wave::Square, 0.3);
        }
    } else if (name == "rowbuilder") {
        steps(0, {60, 63, 66, 69, 72, 75, 78}, len / 7, Wave::Pulse12, 0.5);
    } else if (name == "gong") {
        for (int i = 0; i < 10; ++i) {
            const double hz = noteHz(45 + (i % 2) * 7);
            // Alternates notes 45 and 52, each step quieter by the same ratio: 0.5, 0.37, 0.27 and
            // so on down to about 0.03.
            t.tone(i * len / 10, len / 10, hz, hz, Wave::Pulse25, 0.5 * std::exp(-i * 0.3), 0.001,
                   0);
        }
    } else if (name == "wedied") {
        steps(0, {67, 66, 65, 64, 63, 62, 61, 60}, len / 8, Wave::Square, 0.45);
    } else {
        // Besides the fanfares, the modern names with no branch above, such as please or
        // spider_web, arrive here and get the bonus tune.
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
        // The divisor comes from the list itself, so the four-note tunes hold each note twice as
        // long as the eight-note ones for the same len.
        steps(0, seq, len / seq.size(), Wave::Pulse25, 0.45);
        (void)r;
    }
}
