/*
 * Defines the constant tables of shipped paths and titles that other code reaches by index or by
 * walking them in order. Including the header is what gives them external linkage, since a const
 * object at namespace scope is otherwise local to its file. Order is part of the data:
 * kDefaultPuzzleSetIndex picks the puzzle set at index 23, and track 0 is the random pick.
 */
#include "settings/BuiltInContent.h"

// The array size comes from the header, so the count has to change together with the entries: one
// entry too many does not compile, while one too few leaves a null pointer at the end.
const char* const kBuiltInPieceSetPaths[kBuiltInPieceSetCount] = {
    "Themes/default/Images/bloops_default.png",
    "Themes/default/Images/bloops_default2.png",
    "Themes/default/Images/original_bloops.png",
};

// 13 classic entries (indexes 0 to 12), 4 seasonal (13 to 16) and 19 new (17 to 35) make the 36 of
// the header. The last five are .jpg, so the extension has to be spelled out in each path.
const char* const kBuiltInBackgroundPaths[kBuiltInBackgroundCount] = {
    "Images/backgrounds/classic/blackgrid_512.png",
    "Images/backgrounds/classic/bluekaleidscope_512.png",
    "Images/backgrounds/classic/bluerug_512.png",
    "Images/backgrounds/classic/bluevertical_512.png",
    "Images/backgrounds/classic/darkblue_512.png",
    "Images/backgrounds/classic/graystone_512.png",
    "Images/backgrounds/classic/greengrid_512.png",
    "Images/backgrounds/classic/marbletile_512.png",
    "Images/backgrounds/classic/purpleflowers_512.png",
    "Images/backgrounds/classic/purplegrid_512.png",
    "Images/backgrounds/classic/purpleplaid_512.png",
    "Images/backgrounds/classic/redplaid_512.png",
    "Images/backgrounds/classic/turquoise_512.png",
    "Images/backgrounds/seasonal/fall_512.png",
    "Images/backgrounds/seasonal/spring_512.png",
    "Images/backgrounds/seasonal/summer_512.png",
    "Images/backgrounds/seasonal/winter_512.png",
    "Images/backgrounds/new/aquazoom_512.png",
    "Images/backgrounds/new/bluefoil_512.png",
    "Images/backgrounds/new/chromefoil_512.png",
    "Images/backgrounds/new/circuitboard_512.png",
    "Images/backgrounds/new/footballs_512.png",
    "Images/backgrounds/new/galaxy_512.png",
    "Images/backgrounds/new/grass_512.png",
    "Images/backgrounds/new/marble_512.png",
    "Images/backgrounds/new/pink_512.png",
    "Images/backgrounds/new/purplecurtain_512.png",
    "Images/backgrounds/new/redsplatter_512.png",
    "Images/backgrounds/new/sky_512.png",
    "Images/backgrounds/new/starburst_512.png",
    "Images/backgrounds/new/water_512.png",
    "Images/backgrounds/new/green_fan.jpg",
    "Images/backgrounds/new/purple_swirl.jpg",
    "Images/backgrounds/new/rose.jpg",
    "Images/backgrounds/new/abstract_flower.jpg",
    "Images/backgrounds/new/galaxies.jpg",
};

// Kept out of the array above so that it takes no index and is not counted among the 36.
const char* const kBlankBackgroundPath = "Images/backgrounds/new/blank_64.png";

// Title 3 and its file name differ in capitals on purpose: both are shown
// and opened exactly as written.
const BuiltInMusicTrack kMusicTracks[kMusicTrackCount] = {
    {"Random", "Random"},
    {"Tobo's Glide", "BGM/Tobo's Glide.ogg"},
    {"Rudy's City Diner", "BGM/Rudy's City Diner.ogg"},
    {"Kelmora's Catch of the day", "BGM/Kelmora's Catch Of The Day.ogg"},
    {"Bristly Pyramids", "BGM/Bristly Pyramids.ogg"},
    {"Poppy Breeze", "BGM/Poppy Breeze.ogg"},
    {"Wexed Forest", "BGM/Wexed Forest.ogg"},
};

// The names come from tools/puzzle-sets.txt, the one list that both the
// generator and the game read, so the table and the shipped files agree.
const char* const kBuiltInPuzzleSetNames[kBuiltInPuzzleSetCount] = {
#include "puzzle_set_names.inc"
};

// The slash at the end is needed because a set's name is appended directly to this.
const char* const kPuzzleFolder = "Puzzles/";
