// The list of package members the generator makes, read from members.txt:
// one member per line as resource path, kind, size and the art recipe, split
// by tabs. Sizes are pixels for images, seconds for sounds and, for puzzle
// sets, the puzzle count and pinned CRC-32 of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MemberKind { Png, Jpg, Effect, Music, PuzzleSet };

struct ManifestEntry {
    std::string m_path; // resource path, '/'-separated
    MemberKind m_kind = MemberKind::Png;
    int m_width = 0;                // images only
    int m_height = 0;               // images only
    double m_seconds = 0;           // sounds only
    int m_puzzleCount = 0;          // puzzle sets only
    uint32_t m_crc = 0;             // puzzle sets only: the pinned CRC-32
    std::vector<std::string> m_art; // recipe words, first is the painter
    int m_line = 0;                 // 1-based line in the file, for messages
};

class Manifest {
public:
    // Reads the file; false with a message naming the line on any fault.
    bool load(const std::string& path, std::string& error);

    const std::vector<ManifestEntry>& entries() const { return m_entries; }
    const ManifestEntry* find(const std::string& path) const;

private:
    std::vector<ManifestEntry> m_entries;
};
