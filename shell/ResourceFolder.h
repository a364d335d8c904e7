#pragma once

// Where the game's resources live: the folder of the executable followed by
// "../Resources/" (the build tree has bin/ beside Resources/, and the install
// has lib/bloopland/{bin,Resources}). The executable's folder comes from
// /proc/self/exe, which also resolves a start through PATH or a symlink;
// argv[0] is the fallback. Without any "/" to go by the result is empty and
// resources are looked up in the working directory.

#include "core/String.h"

// The rule alone: exePath is what /proc/self/exe named (may be empty), argv0
// the program's argv[0] (may be null).
String resourceFolderFor(const String& exePath, const char* argv0);

// The rule applied to this process.
String findResourceFolder(int argc, char** argv);
