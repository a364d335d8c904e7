// Streams a generated 30 s track through the Ogg streamer over a package member, one 32768-byte
// fill at a time, as the player's update does. Reports CPU milliseconds per second of audio and
// the slowest fill, which is what the frame that makes it pays. The "contended" cases add a
// thread that keeps reading another member of the same package, as the loader thread does while
// a screen loads, to show what the package lock costs; the "memory" cases decode the same track
// from memory, to show what the package's read path costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "assets/PackageAssetIO.h"
#include "core/RefPtr.h"
#include "core/Semaphore.h"
#include "sound/OggSoundStreamer.h"
#include "sound/StreamFill.h"
#include "tests/sound/ByteStream.h"
#include "tests/sound/OggEncoder.h"

namespace {

const float kTrackSeconds = 30.0f;

double threadCpuMs() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A package file holding a filler member and the track, written once per format.
struct BenchPackage {
    std::string path;
    int32_t fillerOffset = 0;
    int32_t fillerSize = 0;
    int32_t trackOffset = 0;
    int32_t trackSize = 0;
};

BenchPackage makePackage(int rate, int channels) {
    BenchPackage package;
    package.path = "/tmp/sound_stream_bench_" + std::to_string(getpid()) + "_" +
                   std::to_string(rate) + "_" + std::to_string(channels) + ".bin";
    std::vector<float> samples;
    // A chord rather than one sine, so the encoder has something to spend bits on.
    const std::vector<float> a = toneSamples(220.0f, kTrackSeconds, rate, channels, 0.12f);
    const std::vector<float> b = toneSamples(331.0f, kTrackSeconds, rate, channels, 0.08f);
    const std::vector<float> c = toneSamples(1250.0f, kTrackSeconds, rate, channels, 0.04f);
    samples.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        samples[i] = a[i] + b[i] + c[i];
    }
    const std::vector<uint8_t> track = encodeOgg(samples, channels, rate, 0.4f).bytes;
    const std::vector<uint8_t> filler(4 * 1024 * 1024, 0x5a);
    FILE* file = std::fopen(package.path.c_str(), "wb");
    package.fillerOffset = 0;
    package.fillerSize = static_cast<int32_t>(filler.size());
    std::fwrite(filler.data(), 1, filler.size(), file);
    package.trackOffset = package.fillerSize;
    package.trackSize = static_cast<int32_t>(track.size());
    std::fwrite(track.data(), 1, track.size(), file);
    std::fclose(file);
    return package;
}

std::vector<std::pair<std::pair<int, int>, BenchPackage>> made;

const BenchPackage& packageFor(int rate, int channels) {
    for (const auto& entry : made) {
        if (entry.first == std::make_pair(rate, channels)) {
            return entry.second;
        }
    }
    made.push_back({{rate, channels}, makePackage(rate, channels)});
    return made.back().second;
}

enum class Source { Package, ContendedPackage, Memory };

void streamTrack(benchmark::State& state, Source source) {
    const bool contended = source == Source::ContendedPackage;
    const int rate = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const BenchPackage& package = packageFor(rate, channels);
    FILE* file = std::fopen(package.path.c_str(), "rb");
    Semaphore lock(1);
    std::vector<uint8_t> trackBytes(static_cast<size_t>(package.trackSize));
    std::fseek(file, package.trackOffset, SEEK_SET);
    if (std::fread(trackBytes.data(), 1, trackBytes.size(), file) != trackBytes.size()) {
        state.SkipWithError("the package cannot be read");
    }

    std::atomic<bool> stop(false);
    std::thread reader;
    if (contended) {
        reader = std::thread([&] {
            std::vector<char> chunk(65536);
            while (!stop.load()) {
                PackageAssetIO other(file, &lock, package.fillerOffset, package.fillerSize);
                while (!stop.load() && other.read(chunk.data(), 1, chunk.size()) > 0) {
                }
            }
        });
    }

    double slowestMs = 0.0;
    double cpuMs = 0.0;
    double audioSeconds = 0.0;
    char block[kStreamBlockBytes];
    for (auto _ : state) {
        RefPtr<AssetIO> stream = RefPtr<AssetIO>::adopt(
            source == Source::Memory
                ? static_cast<AssetIO*>(new ByteStream(trackBytes))
                : new PackageAssetIO(file, &lock, package.trackOffset, package.trackSize));
        OggSoundStreamer streamer;
        if (!streamer.open(stream.get())) {
            state.SkipWithError("the track does not open");
            break;
        }
        long bytes = 0;
        const double cpuStart = threadCpuMs();
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            const int got = fillStreamBlock(&streamer, block);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            if (got == 0) {
                break;
            }
            slowestMs = std::max(slowestMs, ms);
            bytes += got;
        }
        cpuMs += threadCpuMs() - cpuStart;
        audioSeconds += static_cast<double>(bytes) / (rate * channels * 2);
        benchmark::DoNotOptimize(block[0]);
    }
    stop.store(true);
    if (reader.joinable()) {
        reader.join();
    }
    std::fclose(file);

    // Only this thread's CPU: the reader's work is not what a frame pays.
    state.counters["cpu_ms_per_audio_s"] = audioSeconds > 0 ? cpuMs / audioSeconds : 0.0;
    state.counters["slowest_fill_ms"] = slowestMs;
    state.counters["audio_s"] = audioSeconds;
}

void BM_StreamTrack(benchmark::State& state) {
    streamTrack(state, Source::Package);
}

void BM_StreamTrackContended(benchmark::State& state) {
    streamTrack(state, Source::ContendedPackage);
}

// The decoder alone, with the track already in memory: the floor the package path is measured
// against.
void BM_StreamTrackFromMemory(benchmark::State& state) {
    streamTrack(state, Source::Memory);
}

void formats(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"rate", "channels"})
        ->Args({22050, 2})
        ->Args({44100, 2})
        ->Args({22050, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK(BM_StreamTrack)->Apply(formats);
BENCHMARK(BM_StreamTrackContended)->Apply(formats);
BENCHMARK(BM_StreamTrackFromMemory)->Apply(formats);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& entry : made) {
        unlink(entry.second.path.c_str());
    }
    return 0;
}
