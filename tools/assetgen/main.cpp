// assetgen: makes every member of the game's asset package from the
// manifest, in parallel, each member seeded only by its own name so that
// every run writes the same bytes.
#include "tools/assetgen/BackgroundArt.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/ImageArt.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/PieceArt.h"
#include "tools/assetgen/PuzzleSets.h"
#include "tools/assetgen/SoundArt.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the command line and does one job: a generation run, a puzzle draft, a listing of puzzle
// sets, icons or contact sheets. A generation run loads the manifest, sets the font and starts a
// pool of workers that draw indices from one atomic counter and pass each entry to makeMember.
// That function renders in memory, checks sounds and puzzle sets against the manifest, and writes
// through a temporary file. The workers share the options read-only, a failure count and a lock
// for messages. Bad usage ends with status 2, a failed generation with 1.
struct Options {
    std::string m_manifest = BLOOP_ASSETGEN_SOURCE "/members.txt";
    std::string m_puzzles = BLOOP_ASSETGEN_SOURCE "/puzzles";
    std::string m_puzzleList = BLOOP_ASSETGEN_SOURCE "/../puzzle-sets.txt";
    std::string m_font = BLOOP_ASSETGEN_FONT;
    std::string m_out = BLOOP_ASSETGEN_OUT;
    // Empty means that no probe header is written.
    std::string m_probes;
    std::string m_only;
    // Zero or less lets generate() take the number of hardware threads.
    int m_jobs = 0;
};

void usage() {
    std::fprintf(stderr, "usage: assetgen [-j N] [--out DIR] [--manifest FILE] [--puzzles DIR]\n"
                         "                [--font FILE] [--probes HEADER] [--only MEMBER]\n"
                         "       assetgen --suggest-puzzle FAMILY RxC COLOURS SEED\n"
                         "       assetgen --dump-puzzles\n"
                         "       assetgen --pins\n"
                         "       assetgen --contact-sheet DIR\n"
                         "       assetgen --icons DIR\n");
}

bool writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the state is read only afterwards; a full disk may not show
    // up before. A failed open also leaves the stream failed, and gives false.
    out.close();
    return static_cast<bool>(out);
}

// Cuts the folder and a four-character extension off a member path: "Puzzles/d.bpz" becomes
// "d.bpz" and then "d". Without a slash, npos + 1 wraps to 0 and the whole name is kept.
std::string setName(const std::string& member) {
    std::string base = member.substr(member.rfind('/') + 1);
    return base.substr(0, base.size() - 4);
}

// Makes one member into a temporary file beside its final place and renames
// it, so an interrupted run never leaves a member half written.
bool makeMember(const Options& o, const ManifestEntry& e, std::string& error) {
    const fs::path target = fs::path(o.m_out) / e.m_path;
    std::error_code ec;
    // The error_code overloads do not throw on file system errors; an exception leaving a worker
    // thread would end the whole program.
    fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".part";
    bool ok = false;
    switch (e.m_kind) {
    case MemberKind::Png:
    case MemberKind::Jpg: {
        Canvas canvas(e.m_width, e.m_height);
        if (!paintImage(e, canvas, error)) {
            return false;
        }
        ok = e.m_kind == MemberKind::Png ? canvas.writePng(temp.string())
                                         : canvas.writeJpeg(temp.string());
        break;
    }
    case MemberKind::Effect:
    case MemberKind::Music: {
        int channels = 0, rate = 0;
        const std::vector<float> s = renderSound(e, channels, rate, error);
        if (s.empty() || channels < 1 || rate < 1) {
            if (error.empty()) {
                error = e.m_path + ": no samples";
            }
            return false;
        }
        // The vector holds the samples of all channels together, so 11025 values on one channel at
        // 44100 per second last 0.25 s. The check above keeps both divisors above zero.
        const double seconds = static_cast<double>(s.size()) / channels / rate;
        if (std::abs(seconds - e.m_seconds) > 0.01) {
            error = e.m_path + ": renders " + std::to_string(seconds) + " s, manifest says " +
                    std::to_string(e.m_seconds);
            return false;
        }
        ok = writeSound(e, s, channels, rate, temp.string(), error);
        break;
    }
    case MemberKind::PuzzleSet: {
        std::vector<PuzzleBoard> boards;
        if (!buildPuzzleSet(o.m_puzzles, setName(e.m_path), boards, error)) {
            return false;
        }
        const std::vector<uint8_t> bytes = encodePuzzleSet(boards);
        // dumpOrPin must compute the CRC over the same encoded bytes, or the values it prints
        // could not be pinned here.
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
        if (static_cast<int>(boards.size()) != e.m_puzzleCount || crc != e.m_crc) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%d crc=%08x (manifest: %d crc=%08x)",
                          static_cast<int>(boards.size()), crc, e.m_puzzleCount, e.m_crc);
            error = e.m_path + ": puzzles changed: " + buf +
                    "; saved progress is keyed by this CRC, run assetgen --pins to re-pin";
            return false;
        }
        ok = writeBytes(temp, bytes);
        break;
    }
    }
    // All kinds share this tail: a specific message set by the writer is kept, and the unfinished
    // temporary file is removed.
    if (!ok) {
        if (error.empty()) {
            error = e.m_path + ": cannot write";
        }
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = e.m_path + ": " + ec.message();
        return false;
    }
    return true;
}

// Builds the whole header in memory, then writes it beside its place and renames it, like a
// member. The colours come from pieceBodyColour and kArtProbes, so the header follows the
// generator.
bool writeProbes(const std::string& path) {
    std::ostringstream h;
    h << "// Made by assetgen: colours of flat areas of the generated art, for\n"
         "// screenshot tests. Piece probes sit at (16, 48) of every cell.\n"
         "#pragma once\n\n"
         "struct ArtProbeColour {\n    unsigned char m_r, m_g, m_b;\n};\n\n"
         "constexpr int kArtProbePieceX = "
      << kProbeX
      << ";\n"
         "constexpr int kArtProbePieceY = "
      << kProbeY
      << ";\n"
         "constexpr int kArtProbePieceSize = "
      << kProbeSize << ";\n\n";
    const char* names[3] = {"kArtProbeGlossy", "kArtProbeFlat", "kArtProbePixel"};
    const PieceStyle styles[3] = {PieceStyle::Glossy, PieceStyle::Flat, PieceStyle::Pixel};
    h << "// Body colours of kinds 1..8 (index kind - 1) in bloops_default,\n"
         "// bloops_default2 and original_bloops.\n";
    for (int s = 0; s < 3; ++s) {
        h << "constexpr ArtProbeColour " << names[s] << "[8] = {";
        for (int k = 1; k <= 8; ++k) {
            // Held as int so that the stream prints numbers; an unsigned char would come out as a
            // character.
            int c[3];
            pieceBodyColour(styles[s], k, c);
            h << (k > 1 ? ", " : "") << "{" << c[0] << ", " << c[1] << ", " << c[2] << "}";
        }
        h << "};\n";
    }
    h << "\n";
    for (int i = 0; i < kArtProbeCount; ++i) {
        const ArtProbe& p = kArtProbes[i];
        // Turns a name with underscores into the tail of an identifier: "some_area" becomes
        // "Some_area", then "Some_Area" and last "SomeArea". The underscores go only at the end,
        // since they mark which letters to capitalise.
        std::string id = p.m_name;
        id[0] = static_cast<char>(std::toupper(id[0]));
        for (size_t j = 0; j < id.size(); ++j) {
            if (id[j] == '_' && j + 1 < id.size()) {
                id[j + 1] = static_cast<char>(std::toupper(id[j + 1]));
            }
        }
        id.erase(std::remove(id.begin(), id.end(), '_'), id.end());
        h << "// " << p.m_member << " at (" << p.m_x << ", " << p.m_y << ")\n";
        h << "constexpr ArtProbeColour kArtProbe" << id << " = {" << p.m_rgb[0] << ", "
          << p.m_rgb[1] << ", " << p.m_rgb[2] << "};\n";
    }
    const std::string temp = path + ".part";
    std::ofstream out(temp);
    out << h.str();
    out.close();
    std::error_code ec;
    fs::rename(temp, path, ec);
    return out && !ec;
}

// The desktop's icons of the installed game, in the layout of an icon theme:
// DIR/<N>x<N>/apps/bloopland.png for each size a desktop asks for.
int writeIcons(const std::string& dir) {
    for (const int size : {48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        const fs::path target = fs::path(dir) / (side + "x" + side) / "apps" / "bloopland.png";
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        const fs::path temp = target.string() + ".part";
        Canvas canvas(size, size);
        paintAppIcon(canvas);
        if (!canvas.writePng(temp.string())) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", temp.string().c_str());
            fs::remove(temp, ec);
            return 1;
        }
        fs::rename(temp, target, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: %s: %s\n", target.string().c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    return 0;
}

// Runs in a fixed order: load, choose, sort, work, join, then the probe header and the totals. A
// failed member does not stop the others; it is reported, counted, and turns the result into 1.
int generate(const Options& o) {
    Manifest manifest;
    std::string error;
    if (!manifest.load(o.m_manifest, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    setFontFile(o.m_font);
    std::vector<const ManifestEntry*> work;
    for (const ManifestEntry& e : manifest.entries()) {
        // The path must match in full; an empty filter takes the whole manifest. The pointers stay
        // valid only while the manifest lives unchanged, so it has to outlast the pool.
        if (o.m_only.empty() || e.m_path == o.m_only) {
            work.push_back(&e);
        }
    }
    // Slow members first, so the pool does not end waiting on one of them.
    std::stable_sort(work.begin(), work.end(), [](const ManifestEntry* a, const ManifestEntry* b) {
        // The comparison is true only when a is music and b is not, so music moves to the front.
        // The stable sort keeps manifest order within both groups: png, music, sfx, music gives
        // music, music, png, sfx.
        return (a->m_kind == MemberKind::Music) > (b->m_kind == MemberKind::Music);
    });
    // hardware_concurrency() may return 0 when the count is unknown; at least one worker must
    // start, or nothing would be made.
    const int jobs = o.m_jobs > 0
                         ? o.m_jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex printLock;
    auto worker = [&]() {
        for (;;) {
            // fetch_add returns the old value, so an index goes to one worker only. With 5 members
            // and 2 workers, 0 to 4 are handed out, and the answers 5 and 6 end the two loops.
            const size_t i = next.fetch_add(1);
            if (i >= work.size()) {
                return;
            }
            // A fresh string for each member: makeMember fills in its general messages only when
            // the text is still empty.
            std::string why;
            if (!makeMember(o, *work[i], why)) {
                std::lock_guard<std::mutex> lock(printLock);
                std::fprintf(stderr, "assetgen: %s\n", why.c_str());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < jobs; ++t) {
        pool.emplace_back(worker);
    }
    for (std::thread& t : pool) {
        t.join();
    }
    if (!o.m_probes.empty() && !writeProbes(o.m_probes)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", o.m_probes.c_str());
        return 1;
    }
    if (failures > 0) {
        std::fprintf(stderr, "assetgen: %d of %zu members failed\n", failures.load(), work.size());
        return 1;
    }
    return 0;
}

// argv[i..i+3]: family, RxC, colours, seed; the caller has checked they exist.
int suggest(char** argv, int i) {
    int rows = 0, cols = 0;
    if (std::sscanf(argv[i + 1], "%dx%d", &rows, &cols) != 2) {
        usage();
        return 2;
    }
    PuzzleBoard b;
    if (!suggestPuzzle(argv[i], rows, cols, std::atoi(argv[i + 2]), 0,
                       std::strtoull(argv[i + 3], nullptr, 10), true, b)) {
        std::fprintf(stderr, "assetgen: no such family or size out of range\n");
        return 1;
    }
    // An empty answer means that the board keeps the rules with at least two colours. A complaint
    // is only a note on stderr, so stdout holds nothing but puzzle text.
    const std::string why = checkPuzzle(b, 2);
    std::printf("%s", formatPuzzleText(b).c_str());
    if (!why.empty()) {
        std::fprintf(stderr, "assetgen: note: %s\n", why.c_str());
    }
    return 0;
}

// Lists the puzzle sets without writing a member. A set that cannot be built is reported and
// skipped, so one run covers the rest; the status is then 1.
int dumpOrPin(const Options& o, bool pins) {
    Manifest manifest;
    std::string error;
    if (!manifest.load(o.m_manifest, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (const ManifestEntry& e : manifest.entries()) {
        if (e.m_kind != MemberKind::PuzzleSet) {
            continue;
        }
        std::vector<PuzzleBoard> boards;
        if (!buildPuzzleSet(o.m_puzzles, setName(e.m_path), boards, error)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        const std::vector<uint8_t> bytes = encodePuzzleSet(boards);
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
        if (pins) {
            // After the path come the count and CRC in the form of the manifest's size field, such
            // as "14 crc=0000beef".
            std::printf("%s\t%zu crc=%08x\n", e.m_path.c_str(), boards.size(), crc);
            continue;
        }
        std::printf("== %s: %zu puzzles, crc %08x\n", e.m_path.c_str(), boards.size(), crc);
        for (size_t i = 0; i < boards.size(); ++i) {
            const PuzzleBoard& b = boards[i];
            std::printf("%zu of %zu: %s\n  %d x %d, danger %d, shots %d%s\n", i + 1, boards.size(),
                        b.m_name.c_str(), b.m_rows, b.m_columns, b.m_danger, b.m_shots,
                        b.m_symmetric ? ", mirrored" : "");
            std::istringstream lines(drawPuzzle(b));
            std::string line;
            while (std::getline(lines, line)) {
                std::printf("  %s\n", line.c_str());
            }
        }
    }
    return failures > 0 ? 1 : 0;
}

} // namespace

// Arguments are handled from left to right and a mode flag acts at once, so --manifest, --puzzles,
// --out or --font must stand before it to have an effect. What follows the mode flag and its own
// values is not read. Without a mode flag the run generates members.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-j") {
            o.m_jobs = std::atoi(value().c_str());
        } else if (a.compare(0, 2, "-j") == 0 && a.size() > 2) {
            // The joined form "-j8". atoi gives 0 for text without digits, which again means the
            // hardware's thread count.
            o.m_jobs = std::atoi(a.c_str() + 2);
        } else if (a == "--out") {
            o.m_out = value();
        } else if (a == "--manifest") {
            o.m_manifest = value();
        } else if (a == "--puzzles") {
            o.m_puzzles = value();
        } else if (a == "--font") {
            o.m_font = value();
        } else if (a == "--probes") {
            o.m_probes = value();
        } else if (a == "--only") {
            o.m_only = value();
        } else if (a == "--suggest-puzzle") {
            if (argc - i - 1 < 4) {
                usage();
                return 2;
            }
            return suggest(argv, i + 1);
        } else if (a == "--dump-puzzles") {
            return dumpOrPin(o, false);
        } else if (a == "--pins") {
            return dumpOrPin(o, true);
        } else if (a == "--icons") {
            return writeIcons(value());
        } else if (a == "--contact-sheet") {
            // This path does not reach generate(), so the font has to be set here.
            const std::string dir = value();
            setFontFile(o.m_font);
            return writeContactSheets(o.m_manifest, o.m_out, dir);
        } else {
            usage();
            return 2;
        }
    }
    return generate(o);
}
