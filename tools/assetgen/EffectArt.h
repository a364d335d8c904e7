// The game's sound effects, drawn into a mono Track: the modern set
// (synthesised tones and filtered noise) and the retro set of the same
// events as chiptune. Each effect fills len seconds from the track's start.
#pragma once

#include "tools/assetgen/NameRandom.h"
#include "tools/assetgen/Track.h"

#include <string>

// An unknown name gives a plain 440 Hz tone.
void modernEffect(Track& t, const std::string& name, NameRandom& r, double len);
// An unknown name plays the bonus fanfare's steps.
void retroEffect(Track& t, const std::string& name, NameRandom& r, double len);
