#pragma once

// The key symbols and modifier bits that input handlers receive, by name.
// They are SDL 1.2's own values (SDLK_* and KMOD_*), as the application
// passes them on unchanged; naming them here keeps SDL's headers out of the
// screens. shell/ checks every value against SDL's at compile time.

namespace KeyCodes {

// Keys; letters and digits are their lower-case ASCII codes.
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kSpace = ' ';
constexpr int kLetterE = 'e';
constexpr int kLetterM = 'm';
constexpr int kLetterP = 'p';
constexpr int kLetterR = 'r';
constexpr int kLetterV = 'v';
constexpr int kLetterX = 'x';
constexpr int kDelete = 127;
constexpr int kUp = 273;
constexpr int kDown = 274;
constexpr int kRight = 275;
constexpr int kLeft = 276;

// Modifier bits; each pair is the left and the right key.
constexpr int kModLeftCtrl = 0x0040;
constexpr int kModRightCtrl = 0x0080;
constexpr int kModLeftMeta = 0x0400;
constexpr int kModRightMeta = 0x0800;
constexpr int kModCtrl = kModLeftCtrl | kModRightCtrl;
constexpr int kModMeta = kModLeftMeta | kModRightMeta;

} // namespace KeyCodes
