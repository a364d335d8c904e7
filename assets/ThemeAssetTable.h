#pragma once

// The theme asset table: which file each of the theme's 168 picture and sound slots shows, and
// which of the seven asset groups loads it. Group n belongs to the screen of id n (0 the
// loading screen, 2 the main menu with preferences and dialogs, 4 the game, 6 the puzzle
// editor; 1, 3 and 5 stay empty). Rows are in the order each group adds and loads its paths;
// a slot may have rows in several groups, and a later row of a slot decides what the slot
// shows. Paths are relative to the theme's folder ("Themes/" + name) and start with a slash.
// The table ends with a sentinel row of slot kThemeSlotCount and an empty path.
struct ThemeAssetRow {
    int m_group;
    int m_slot;
    const char* m_path;
};

constexpr int kThemeSlotCount = 168;
constexpr int kThemeGroupCount = 7;

extern const ThemeAssetRow kThemeAssetTable[];
