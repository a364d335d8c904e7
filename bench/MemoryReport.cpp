/*
 * Takes one snapshot of the process's memory from the kernel and the C allocator, then prints it
 * beside what the renderer, the theme's sounds and the music player report for themselves. The
 * sections are different views of the same memory, so their figures overlap and must not be added
 * up. A part whose concrete class is not the expected one is skipped or counted as silent.
 */
#include "bench/MemoryReport.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeAssetTable.h"
#include "graphics/GLGraphics.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "sound/StreamFill.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

double mb(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

} // namespace

MemoryFigures readMemoryFigures() {
    MemoryFigures figures;
    // If the file cannot be opened, the figures stay at their zero defaults, so the report shows
    // 0.0 MB instead of failing.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return figures;
    }
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        long kb = 0;
        // A line matches only if its label fits and a number follows; the blank in the format
        // takes any run of spaces or tabs. A value of 2048 kB is stored as 2097152 bytes and
        // printed as 2.0 MB.
        if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) {
            figures.rssAnon = kb * 1024;
        } else if (std::sscanf(line, "RssFile: %ld kB", &kb) == 1) {
            figures.rssFile = kb * 1024;
        } else if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
            figures.peakRss = kb * 1024;
        }
    }
    std::fclose(status);
    return figures;
}

void printMemoryReport(Application& app) {
    const MemoryFigures figures = readMemoryFigures();
    // The mallinfo2 fields are size_t, so a heap beyond 2 GB does not wrap as it would in the int
    // fields of mallinfo.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  memory: RssAnon %.1f MB (RssFile %.1f MB, peak resident %.1f MB); C heap in "
                "use %.1f MB in %.1f MB of arenas and %.1f MB of mapped blocks\n",
                mb(static_cast<double>(figures.rssAnon)), mb(static_cast<double>(figures.rssFile)),
                mb(static_cast<double>(figures.peakRss)), mb(static_cast<double>(heap.uordblks)),
                mb(static_cast<double>(heap.arena)), mb(static_cast<double>(heap.hblkhd)));
    // The cast gives null for a missing renderer or one of another class, and both picture lines
    // are then left out.
    if (auto* gl = dynamic_cast<GLGraphics*>(app.getGraphics())) {
        const GLGraphics::MemoryUse use = gl->getMemoryUse();
        std::printf("    %d images: %.1f MB of decoded pixels held after upload, %.1f MB of "
                    "textures (%.1f MB of it padding to powers of two)\n",
                    use.images, mb(static_cast<double>(use.imagePixelsHeld)),
                    mb(static_cast<double>(use.imageTextures)),
                    mb(static_cast<double>(use.imagePadding)));
        std::printf("      largest:");
        for (const GLGraphics::MemoryUse::Largest& image : use.largest) {
            // Entries of zero bytes are not printed, so the heading may stand alone.
            if (image.bytes > 0) {
                std::printf(" %dx%d %.2f MB", image.width, image.height,
                            mb(static_cast<double>(image.bytes)));
            }
        }
        std::printf("\n");
        std::printf("    %d kept pictures: %.1f MB of textures; %d text textures %.2f MB, glyph "
                    "bitmaps %.2f MB\n",
                    use.pictures, mb(static_cast<double>(use.pictureTextures)), use.texts,
                    mb(static_cast<double>(use.textTextures)),
                    mb(static_cast<double>(use.glyphBitmaps)));
    }
    long effects = 0;
    long held = 0;
    int count = 0;
    if (Theme* theme = app.getTheme()) {
        for (int slot = 0; slot < kThemeSlotCount; ++slot) {
            // A null sound or one of another class fails the cast and adds to neither the count
            // nor the bytes.
            if (const auto* sound = dynamic_cast<const ALSound*>(theme->getSound(slot))) {
                ++count;
                effects += sound->getByteCount();
                // The byte count goes into the total either way, so held is the part of effects
                // whose samples are still in our own memory.
                held += sound->hasSamples() ? sound->getByteCount() : 0;
            }
        }
    }
    // A missing player or one of another class counts as silent, which only changes the wording of
    // the line below.
    const bool silent = [&app] {
        const auto* player = dynamic_cast<ALSoundPlayer*>(app.getSoundPlayer());
        return player == nullptr || player->isSilent();
    }();
    std::printf("    %d theme sound effects: %.1f MB of samples, %.1f MB of them still held by us "
                "(%s); music: %d stream buffers of %d bytes\n",
                count, mb(static_cast<double>(effects)), mb(static_cast<double>(held)),
                silent ? "no audio device: the samples are dropped"
                       : "the audio library holds the rest",
                ALSoundPlayer::kStreamBufferCount, kStreamBlockBytes);
}
