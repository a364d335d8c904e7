#pragma once
// Paths for the files a test writes only to read back: in the test's own
// scratch folder ($BLOOP_TEST_SCRATCH, which CTest empties before a run),
// else in a temporary folder of the process. Each path handed out is removed
// (a folder with what it holds) when the process ends, so nothing is left
// behind; build/test-output keeps only the pictures a reviewer looks at.

#include <string>

// name may hold a suffix and no folder; the same name gives the same path.
std::string scratchPath(const std::string& name);
