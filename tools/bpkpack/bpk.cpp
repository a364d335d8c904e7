// Inspects a package against the key compiled into this tool (the same key the game carries):
//   bpk list PACKAGE     prints "signature OK", then each member and its size in bytes
//   bpk verify PACKAGE   prints "signature OK"
// A missing or damaged package prints the game's own alert title ("Missing data file",
// "Corrupt data file") and exits with status 1.
#include "assets/PackageFile.h"
#include "core/FatalAlert.h"
#include "core/RefPtr.h"

#include <cstdio>
#include <cstring>

namespace {

void printTitle(const String& title, const String&) {
    std::printf("%s\n", title.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const bool list = argc == 3 && std::strcmp(argv[1], "list") == 0;
    const bool verify = argc == 3 && std::strcmp(argv[1], "verify") == 0;
    if (!list && !verify) {
        std::fprintf(stderr, "usage: bpk list|verify PACKAGE\n");
        return 2;
    }
    setFatalAlertFunction(printTitle);
    const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(new PackageFile(argv[2]));
    std::printf("signature OK\n");
    if (list) {
        for (size_t i = 0; i < package->getEntryCount(); ++i) {
            std::printf("%s\t%d\n", package->getEntryName(i).c_str(), package->getEntry(i).m_size);
        }
    }
    return 0;
}
