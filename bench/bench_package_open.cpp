// What opening the shipped package costs against what it must cost: a plain read of the file
// in 64 KiB pieces, the SHA-1 of the same bytes in memory, and PackageFile's open with its
// verification, which reads and hashes in one pass. The goal is open + verify within 1.1 x
// (read + hash) with a warm cache. Run by hand: bench_package_open [benchmark flags].
#include "assets/PackageFile.h"
#include "core/RefPtr.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Times three ways of going through the package, first as registered Google Benchmark cases and
// then again in main, which keeps the best of ten runs of each and prints speeds and ratios. Both
// passes call the same three functions, so they measure the same work. The bytes loaded by
// packageBytes feed the hash and also give the size behind every throughput figure.
const char* const kPackage = BLOOP_PACKAGE;

size_t plainRead() {
    FILE* file = std::fopen(kPackage, "rb");
    if (file == nullptr) {
        return 0;
    }
    // Static, so the buffer stays off the stack and is reused by each call; two threads must not
    // run this at once.
    static char piece[65536];
    size_t total = 0;
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        total += got;
    }
    std::fclose(file);
    return total;
}

const std::vector<unsigned char>& packageBytes() {
    // Loaded on the first call and kept until exit, so later calls cost no file access.
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(kPackage, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void hashInMemory() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(packageBytes().data(), packageBytes().size(), digest, &length, EVP_sha1(), nullptr);
    benchmark::DoNotOptimize(digest);
}

void openAndVerify() {
    // The reference is dropped on return, so letting go of the package is timed too.
    const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(new PackageFile(kPackage));
    benchmark::DoNotOptimize(package.get());
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainRead());
    }
    // Widened before multiplying: 1,000 passes over 5 MB already exceed 32 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(packageBytes().size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_Sha1InMemory(benchmark::State& state) {
    for (auto _ : state) {
        hashInMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(packageBytes().size()));
}
BENCHMARK(BM_Sha1InMemory)->Unit(benchmark::kMillisecond);

void BM_PackageOpenVerify(benchmark::State& state) {
    for (auto _ : state) {
        openAndVerify();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(packageBytes().size()));
}
BENCHMARK(BM_PackageOpenVerify)->Unit(benchmark::kMillisecond);

// Takes the minimum because other work on the machine can only lengthen a run.
template <class F> double bestSeconds(F f) {
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = took.count() < best ? took.count() : best;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // This call also makes sure the bytes are loaded before hashInMemory is timed below.
    const double megabytes = double(packageBytes().size()) / (1024.0 * 1024.0);
    const double read = bestSeconds(plainRead);
    const double hash = bestSeconds(hashInMemory);
    const double open = bestSeconds(openAndVerify);
    std::printf("package %.1f MiB: read %.0f MB/s, SHA-1 %.0f MB/s, open+verify %.0f MB/s\n",
                megabytes, megabytes / read, megabytes / hash, megabytes / open);
    // With read 10 ms, hash 20 ms and open 33 ms this prints 1.10 and 3.30. The goal is only
    // printed; the exit code stays 0.
    std::printf("open+verify / (read + hash) = %.2f (goal <= 1.10); open+verify / read = %.2f\n",
                open / (read + hash), open / read);
    return 0;
}
