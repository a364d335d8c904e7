// The six music loops: each song's tempo, key and chords, and the stereo
// arrangement (harmony, bass, drums and a seeded melody) drawn into a left
// and a right Track. Times are in seconds from the loop's start.
#pragma once

#include "tools/assetgen/NameRandom.h"
#include "tools/assetgen/Track.h"

#include <vector>

struct Song {
    double m_bpm;
    int m_beatsPerBar;
    int m_bars;
    int m_root;                // midi note of the key
    std::vector<int> m_scale;  // semitones
    std::vector<int> m_chords; // scale degree of each bar's chord, cycled
    int m_style;               // 0..5, picks the instruments
};

// Song 1 to 5 by its music number; any other number is the sixth.
Song songFor(int index);

// The whole song, m_bars bars long; notes ring on past the end into the
// tracks' tail.
void renderSong(Track& left, Track& right, const Song& s, NameRandom& r);
