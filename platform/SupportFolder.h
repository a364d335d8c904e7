#pragma once

// The per-user folder that holds the settings, profiles, progress, high
// scores and window state: $XDG_DATA_HOME/bloopland/ when that variable is
// set and absolute, else <home>/.local/share/bloopland/, where the home is
// $HOME or, when that is unset or empty, the password database's entry. With
// no home at all there is no folder (the empty String): readers then find
// nothing and writers write nothing; "/" or the working directory is never
// used instead. The path ends in "/".

#include "core/String.h"

// The folder, computed once and created with its parents (mode 0700) on the
// first call; a folder that cannot be created is not reported. Thread-safe.
String getSupportFolder();

// The rule alone, without touching the disk: any argument may be null.
String computeSupportFolder(const char* xdgDataHome, const char* home, const char* passwdHome);

// Creates path and its missing parents with mode; true when it exists as a
// folder afterwards.
bool createFolderWithParents(const String& path, int mode);
