// Which SDL 1.2 the process loaded: the classic library or the compatibility layer over SDL2
// (1.2.50 and later), which installs in a folder of its own and is chosen with
// LD_LIBRARY_PATH. A pass that means to run on one of them names it in BLOOPLAND_EXPECT_SDL
// ("classic" or "compat"), and this test fails when the loader found the other, so a path that
// misses its folder cannot leave that pass on the classic library unnoticed. Run by hand, it
// prints the version and the file it found.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int versionNumber(const SDL_version& v) {
    return v.major * 10000 + v.minor * 100 + v.patch;
}

// The kind of SDL 1.2 a version is, or empty for none the game supports.
std::string kindOf(const SDL_version& v) {
    const int number = versionNumber(v);
    if (number >= 10250 && number < 10300) {
        return "compat";
    }
    if (number >= 10215 && number < 10250) {
        return "classic";
    }
    return "";
}

std::string loadedFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SDL_Linked_Version), &info) == 0 ||
        info.dli_fname == nullptr) {
        return "?";
    }
    return info.dli_fname;
}

TEST(SdlLibrary, TheLoadedLibraryIsASupportedOneAndTheOneAskedFor) {
    const SDL_version* linked = SDL_Linked_Version();
    ASSERT_NE(linked, nullptr);
    const std::string kind = kindOf(*linked);
    std::printf("SDL %d.%d.%d (%s) loaded from %s\n", linked->major, linked->minor, linked->patch,
                kind.empty() ? "unsupported" : kind.c_str(), loadedFile().c_str());
    EXPECT_FALSE(kind.empty()) << "the game supports SDL 1.2.15 and sdl12-compat 1.2.50 or later";
    const char* expected = std::getenv("BLOOPLAND_EXPECT_SDL");
    if (expected == nullptr || expected[0] == '\0') {
        return;
    }
    const std::string wanted = expected;
    ASSERT_TRUE(wanted == "classic" || wanted == "compat")
        << "BLOOPLAND_EXPECT_SDL is '" << wanted << "'; it takes classic or compat";
    EXPECT_EQ(kind, wanted) << "LD_LIBRARY_PATH is '"
                            << (std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH")
                                                               : "")
                            << "'";
}

} // namespace
