#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/RefPtr.h"
#include "sound/SoundPlayer.h"

class PackageFile;
class SoundPlayer;

// A signed package of test members written to this process's test output folder and opened as
// the game opens its own, with a key made for the tests.
RefPtr<PackageFile>
makeSoundPackage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);
