// Review pages: every generated image on a checkerboard with its name and
// size, piece sheets at 1:1, and each sound's waveform, as PNG pages.
#pragma once

#include <string>

// Reads the members already generated under assetsDir; returns an exit status.
int writeContactSheets(const std::string& manifestPath, const std::string& assetsDir,
                       const std::string& outDir);
