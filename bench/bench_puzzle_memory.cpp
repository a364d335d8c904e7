// Peak heap of reading a player's puzzle set from disk, against the set's file size, for the
// shapes that cost the most: the largest set the editor makes, a thousand of the smallest
// boards with the longest names, and a small file whose thousand offsets all name one record
// with a long name (which the reader must refuse rather than copy the name a thousand times).
// Goal: peak_over_file stays under 4 for every shape. It counts the process's own malloc, so
// it is a program of its own. Headless; run by hand.

#include "core/AtomicFile.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "game/Puzzle.h"
#include "game/PuzzleArray.h"
#include "game/PuzzleSetFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::atomic<long> g_live{0};
std::atomic<long> g_peak{0};

void count(long bytes) {
    const long live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

} // namespace

// Every allocation of the process goes through malloc (operator new and the game's strings
// alike), so counting there sees all of it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
    void* const block = __libc_malloc(size);
    if (block != nullptr) {
        count(static_cast<long>(malloc_usable_size(block)));
    }
    return block;
}

void* calloc(size_t items, size_t size) {
    void* const block = __libc_calloc(items, size);
    if (block != nullptr) {
        count(static_cast<long>(malloc_usable_size(block)));
    }
    return block;
}

void* realloc(void* block, size_t size) {
    const long before = block != nullptr ? static_cast<long>(malloc_usable_size(block)) : 0;
    void* const moved = __libc_realloc(block, size);
    if (moved != nullptr) {
        count(static_cast<long>(malloc_usable_size(moved)) - before);
    } else if (size == 0) {
        count(-before);
    }
    return moved;
}

void* memalign(size_t alignment, size_t size) {
    void* const block = __libc_memalign(alignment, size);
    if (block != nullptr) {
        count(static_cast<long>(malloc_usable_size(block)));
    }
    return block;
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* const block = memalign(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *out = block;
    return 0;
}

void free(void* block) {
    if (block != nullptr) {
        count(-static_cast<long>(malloc_usable_size(block)));
    }
    __libc_free(block);
}
}

namespace {

std::vector<uint8_t> largestBoards() {
    std::vector<Puzzle> puzzles;
    for (int i = 0; i < PuzzleSetFile::kMaxPuzzles; ++i) {
        const std::string name = "Puzzle number " + std::to_string(i + 1);
        puzzles.emplace_back(String(name.c_str()), 20, 20, std::vector<uint8_t>(400, 3), 12, 500);
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

// Names as long as the size limit allows for a thousand records of 1 x 3.
std::vector<uint8_t> longestNames() {
    const size_t nameLength = ByteReader::kMaxSize / PuzzleSetFile::kMaxPuzzles - 40;
    std::vector<Puzzle> puzzles;
    for (int i = 0; i < PuzzleSetFile::kMaxPuzzles; ++i) {
        puzzles.emplace_back(String(std::string(nameLength, 'n').c_str()), 1, 3,
                             std::vector<uint8_t>(3, 1), 1, 1);
    }
    return serializePuzzleSet(PuzzleArray(std::move(puzzles)));
}

// A thousand offsets to one record whose name is 64 KiB: no writer makes it.
std::vector<uint8_t> oneRecordNamedThousandTimes() {
    ByteWriter out;
    out.writeMagic("BPZ0");
    out.writeInt32(PuzzleSetFile::kMaxPuzzles);
    const uint32_t recordAt = 8u + 4u * static_cast<uint32_t>(PuzzleSetFile::kMaxPuzzles);
    for (int i = 0; i < PuzzleSetFile::kMaxPuzzles; ++i) {
        out.writeUInt32(recordAt);
    }
    writePuzzleRecord(out, Puzzle(String(std::string(65536, 'n').c_str()), 1, 3,
                                  std::vector<uint8_t>(3, 1), 1, 1));
    return out.bytes();
}

// Arg: 0 the largest boards, 1 the longest names, 2 one record named a thousand times.
void BM_PuzzleSetReadPeakHeap(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bytes = shape == 0   ? largestBoards()
                                       : shape == 1 ? longestNames()
                                                    : oneRecordNamedThousandTimes();
    char path[] = "/tmp/bloop-bench-XXXXXX.bpz";
    const int fd = mkstemps(path, 4);
    if (fd < 0 || !writeFileAtomically(String(path), bytes)) {
        state.SkipWithError("cannot write the set");
        return;
    }
    close(fd);
    long peak = 0;
    int32_t puzzles = -1;
    for (auto _ : state) {
        const long before = g_live.load();
        g_peak.store(before);
        const std::unique_ptr<PuzzleArray> set = readPuzzleSetFile(String(path));
        puzzles = set ? set->getCount() : -1;
        peak = std::max(peak, g_peak.load() - before);
    }
    unlink(path);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_heap"] = static_cast<double>(peak);
    state.counters["peak_over_file"] =
        static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.counters["puzzles"] = puzzles;
}
BENCHMARK(BM_PuzzleSetReadPeakHeap)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
