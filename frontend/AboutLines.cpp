/*
 * Holds the credit text as plain data; its last two entries are both empty, the pair at which
 * AboutDialog::countLines() ends the part that scrolls.
 */
#include "frontend/AboutLines.h"

const String aboutLines[kAboutLineTableSize] = {
    "Version 1.4",
    "Bloopland, a puzzle game for Linux",
    "Made for Debian and other Linux desktops",
    "",
    "Every picture, sound, tune and puzzle",
    "is made by the game's own generator",
    "Licence and credits: see README",
    "",
    "Bloop created by:",
    "The Bloopland team",
    "",
    "Bloopland Developed by:",
    "The Bloopland developers",
    "",
    "Game Adviser:",
    "Everyone who plays it",
    "",
    "",
};
