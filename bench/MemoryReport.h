#pragma once

// Where the game's anonymous memory goes, as the benchmarks print it: the kernel's count of the
// process's anonymous resident pages, the C heap in use, and what of it our own parts hold (the
// images' decoded pixels and their textures with the padding to powers of two, the kept pictures,
// the text textures, the theme's sound effects and the music stream's buffers). A software GL
// keeps every texture in ordinary memory, so an image whose pixels are also held on the CPU
// counts twice.

class Application;

struct MemoryFigures {
    // The kernel's counts (/proc/self/status), in bytes.
    long rssAnon = 0;
    long rssFile = 0;
    long peakRss = 0;
};

MemoryFigures readMemoryFigures();
// Prints the breakdown, each line indented by two spaces.
void printMemoryReport(Application& app);
