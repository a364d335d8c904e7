// The lists that ship with the game: the three built-in piece sheets, the
// 36 built-in backgrounds and the blank one, the music tracks and the puzzle
// sets of the "Puzzles/" resource folder. Plain constant data, fixed at
// compile time and never owned by anyone; the settings store builds its
// default lists from them and the package tests check that every path here
// is a package member. Paths are resource paths relative to the resource
// folder, '/'-separated.
#pragma once

#include <cstddef>

struct BuiltInMusicTrack {
    const char* m_title; // shown on the menu and the "Sound" page
    const char* m_path;  // resource path; "Random" for the random pick
};

// Full paths of the three built-in piece sheets, in list order.
constexpr std::size_t kBuiltInPieceSetCount = 3;
extern const char* const kBuiltInPieceSetPaths[kBuiltInPieceSetCount];

// The built-in backgrounds, in the order they are appended to the list.
constexpr std::size_t kBuiltInBackgroundCount = 36;
extern const char* const kBuiltInBackgroundPaths[kBuiltInBackgroundCount];

// Drawn when no background takes part in the random choice; not in the list.
extern const char* const kBlankBackgroundPath;

// Index 0 is "Random", which stands for a random pick of 1..6 and is never
// played itself.
constexpr std::size_t kMusicTrackCount = 7;
extern const BuiltInMusicTrack kMusicTracks[kMusicTrackCount];

// File names (with ".bpz") of the built-in puzzle sets in the order the
// "Puzzle" page lists them; each lives at "Puzzles/" + name.
constexpr std::size_t kBuiltInPuzzleSetCount = 108;
extern const char* const kBuiltInPuzzleSetNames[kBuiltInPuzzleSetCount];

// The set that is current when there is no settings file.
constexpr std::size_t kDefaultPuzzleSetIndex = 23;
extern const char* const kPuzzleFolder; // "Puzzles/"
