/*
 * Turns a tab-separated text file into a list of checked entries that can be looked up by path.
 * Manifest::load goes line by line: the line is cut into four fields, the kind is settled first
 * because it decides how the size field is read, and the recipe is split into words. The first
 * fault ends the reading with a message that starts with the path and line number. Entries keep
 * the order of the file.
 */
#include "tools/assetgen/Manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Two tabs in a row give an empty field between them, so the columns keep their places. An empty
// line would give one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == '\t') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// Runs of white space count as one gap, and a carriage return at the end of the recipe is dropped
// with them.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

bool parseKind(const std::string& text, MemberKind& kind) {
    static const struct {
        const char* m_name;
        MemberKind m_kind;
    } kKinds[] = {{"png", MemberKind::Png},
                  {"jpg", MemberKind::Jpg},
                  {"sfx", MemberKind::Effect},
                  {"music", MemberKind::Music},
                  {"bpz", MemberKind::PuzzleSet}};
    for (const auto& k : kKinds) {
        if (text == k.m_name) {
            kind = k.m_kind;
            return true;
        }
    }
    return false;
}

// Needs entry.m_kind to be set already. Numbers are stored before they are checked, so after false
// the entry holds half-read values, and load drops it.
bool parseSize(const std::string& text, ManifestEntry& entry) {
    char* end = nullptr;
    switch (entry.m_kind) {
    case MemberKind::Png:
    case MemberKind::Jpg: {
        const long w = std::strtol(text.c_str(), &end, 10);
        if (*end != 'x') {
            return false;
        }
        // For "64x" strtol finds no digits and gives 0, which the lower bound below turns away.
        const long h = std::strtol(end + 1, &end, 10);
        entry.m_width = static_cast<int>(w);
        entry.m_height = static_cast<int>(h);
        return *end == '\0' && w >= 1 && h >= 1 && w <= 2048 && h <= 2048;
    }
    case MemberKind::Effect:
    case MemberKind::Music:
        entry.m_seconds = std::strtod(text.c_str(), &end);
        // end[1] is read only after end[0] proved to be 's', so a text without the unit stops at
        // its terminator.
        return end[0] == 's' && end[1] == '\0' && entry.m_seconds > 0;
    case MemberKind::PuzzleSet: {
        const std::vector<std::string> words = splitWords(text);
        if (words.empty()) {
            return false;
        }
        entry.m_puzzleCount = static_cast<int>(std::strtol(words[0].c_str(), &end, 10));
        if (*end != '\0') {
            return false;
        }
        // With no second word m_crc stays 0. A second word of another form falls through to the
        // last test and is refused.
        if (words.size() == 2 && words[1].compare(0, 4, "crc=") == 0) {
            entry.m_crc = static_cast<uint32_t>(std::strtoul(words[1].c_str() + 4, &end, 16));
            return *end == '\0';
        }
        return words.size() == 1;
    }
    }
    return false;
}

} // namespace

bool Manifest::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    // A file that cannot be opened leaves the earlier entries in place, while a bad line leaves
    // those read before it.
    m_entries.clear();
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> fields = splitTabs(line);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (fields.size() != 4) {
            error = where + "expected path, kind, size and art separated by tabs";
            return false;
        }
        ManifestEntry entry;
        entry.m_path = fields[0];
        entry.m_line = number;
        if (!parseKind(fields[1], entry.m_kind)) {
            error = where + "unknown kind '" + fields[1] + "'";
            return false;
        }
        if (!parseSize(fields[2], entry)) {
            error = where + "bad size '" + fields[2] + "'";
            return false;
        }
        entry.m_art = splitWords(fields[3]);
        if (entry.m_art.empty()) {
            error = where + "no art recipe";
            return false;
        }
        // The insert stands last, so a path is recorded only once its form has passed. Two dots
        // are refused anywhere, even in "a..b".
        if (entry.m_path.empty() || entry.m_path[0] == '/' ||
            entry.m_path.find("..") != std::string::npos || !seen.insert(entry.m_path).second) {
            error = where + "bad or repeated path '" + entry.m_path + "'";
            return false;
        }
        m_entries.push_back(entry);
    }
    return true;
}

// The pointer leads into m_entries, so the next load makes it invalid.
const ManifestEntry* Manifest::find(const std::string& path) const {
    for (const ManifestEntry& entry : m_entries) {
        if (entry.m_path == path) {
            return &entry;
        }
    }
    return nullptr;
}
