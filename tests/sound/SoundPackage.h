#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/RefPtr.h"
#include "tests/support/StubApplication.h"

class PackageFile;
class SoundPlayer;

// A signed package of test members written to this process's test output folder and opened as
// the game opens its own, with a key made for the tests.
RefPtr<PackageFile>
makeSoundPackage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);

// Just enough of an application for the asset manager and the Ogg loader: resource paths, the
// extension rule and the sound player. Everything else is absent.
class SoundTestApplication : public StubApplication {
public:
    explicit SoundTestApplication(SoundPlayer* player) { m_soundPlayer = player; }
};
