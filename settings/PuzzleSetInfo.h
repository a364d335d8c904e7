#pragma once
// One puzzle-set file of the settings store: "Puzzles/<name>" for a set that
// ships in the asset package, or the full path of a file the player added.
// Reference-counted; the store's lists and name map hold it.

#include "core/RefCounter.h"
#include "core/String.h"

class PuzzleSetInfo : public RefCounter {
public:
    PuzzleSetInfo(const String& path, bool builtIn) : m_path(path), m_builtIn(builtIn) {}

    String getPath() const { return m_path; }
    bool isBuiltIn() const { return m_builtIn; }

private:
    String m_path;
    bool m_builtIn;
};
