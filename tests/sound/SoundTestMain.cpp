#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "tests/sound/SoundTestMain.h"
#include "tests/support/ScratchFile.h"

namespace {

std::string g_wavPath;

std::string scratchFile(const char* prefix, const char* suffix) {
    return scratchPath(std::string(prefix) + suffix);
}

} // namespace

const std::string& waveCapturePath() {
    return g_wavPath;
}

// openal-soft reads its settings at its first call, once per process; each process of a
// parallel run gets its own capture file before that happens. Its warnings go to stderr, which
// is unbuffered, so a test can capture them around the calls it checks.
int main(int argc, char** argv) {
    g_wavPath = scratchFile("capture_", ".wav");
    setenv("ALSOFT_LOGLEVEL", "2", 1);
    setenv("BLOOPLAND_WAV_OUT", g_wavPath.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    unlink(g_wavPath.c_str());
    return status;
}
