// Writes the seed corpus of the http_reply target: every reply of the
// parser's test table, accepted and refused alike.
// Usage: fuzz_http_seeds OUTDIR; writes OUTDIR/seed-<n>.

#include "tests/net/ReplyTable.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_http_seeds OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    int index = 0;
    for (const ReplyCase& row : replyCases()) {
        // The fuzzer reads at most 64 KiB of an input.
        if (row.reply.size() > 65536) {
            continue;
        }
        const std::string path = folder + "/seed-" + std::to_string(index++);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr ||
            std::fwrite(row.reply.data(), 1, row.reply.size(), out) != row.reply.size() ||
            std::fclose(out) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
