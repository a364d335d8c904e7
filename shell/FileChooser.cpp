/*
 * Lists a folder for the file panel and turns typed names into paths. A folder is read once by
 * setFolder, and the entries stay as they were until the next call. The folder is stored with a
 * trailing slash, which lets resolve simply join strings and parentFolder cut at the slash before
 * it. The last folder used is shared by the whole process, so one panel starts where the previous
 * one ended.
 */
#include "shell/FileChooser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

String g_lastFolder;

// Folds only A to Z, independent of the locale, so the bytes of UTF-8 sequences pass through
// unchanged.
std::string lower(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool endsWithNoCase(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() &&
           lower(text.substr(text.size() - tail.size())) == lower(tail);
}

// An empty folder becomes "/", the root.
std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() != '/') {
        return folder + "/";
    }
    return folder;
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t utf8Length(const unsigned char* text, size_t i, size_t size) {
    const unsigned char c = text[i];
    size_t length = 0;
    unsigned int code = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > size) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((text[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, which
        // is above the minimum 0x800 for three bytes, so the length is 3. C0 AF gives 0x2F, below
        // 0x80, and is refused.
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are no
    // valid text either.
    static const unsigned int kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

// stat follows symbolic links, so a link to a folder counts as a folder; a dangling link fails and
// counts as none.
bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FileChooser::FileChooser(Mode mode, const String& types) : m_mode(mode), m_types(types) {}

bool FileChooser::matchesTypes(const String& name, const String& types) {
    const std::string all = types.c_str();
    if (all == "*") {
        return true;
    }
    const std::string file = name.c_str();
    size_t start = 0;
    // The test is <= so that the last part is reached too: for "a|b" start goes 0, 2, 4 and the
    // loop ends. Empty types give one empty part and match nothing.
    while (start <= all.size()) {
        size_t end = all.find('|', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string part = all.substr(start, end - start);
        if (part == "*") {
            return true;
        }
        // The size test refuses a name that is nothing but the extension, such as ".txt".
        if (!part.empty() && endsWithNoCase(file, "." + part) && file.size() > part.size() + 1) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

String FileChooser::displayName(const String& name) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.c_str());
    const size_t size = name.length();
    std::string shown;
    for (size_t i = 0; i < size;) {
        const size_t length = utf8Length(bytes, i, size);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", bytes[i]);
            shown += escaped;
            // Only one byte is skipped, so the bytes after it are tried again as the start of a
            // sequence: 41 FF 42 shows as A\xFFB.
            ++i;
            continue;
        }
        shown.append(reinterpret_cast<const char*>(bytes + i), length);
        i += length;
    }
    return String(shown.c_str());
}

bool FileChooser::saveName(const String& typed, const String& type, String& result) {
    const std::string name = typed.c_str();
    if (name.empty() || name.back() == '/') {
        return false;
    }
    const std::string tail = "." + std::string(type.c_str());
    // With type "txt", "game" becomes "game.txt" while "GAME.TXT" stays as typed. An empty type
    // adds nothing.
    if (type.length() == 0 || endsWithNoCase(name, tail)) {
        result = typed;
    } else {
        result = String((name + tail).c_str());
    }
    return true;
}

bool FileChooser::setFolder(const String& folder) {
    // Set before the folder is opened, so that after a failure parentFolder still leads out of the
    // unreadable folder.
    m_folder = String(withSlash(folder.c_str()).c_str());
    m_entries.clear();
    DIR* dir = opendir(m_folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    std::vector<Entry> folders;
    std::vector<Entry> files;
    while (const dirent* item = readdir(dir)) {
        const std::string name = item->d_name;
        // This also drops "." and ".."; the way up is parentFolder.
        if (name.empty() || name[0] == '.') {
            continue;
        }
        Entry entry;
        entry.name = String(name.c_str());
        entry.folder = isFolder(std::string(m_folder.c_str()) + name);
        if (entry.folder) {
            // Folders skip the type filter, since the player has to be able to walk through them.
            folders.push_back(entry);
        } else if (matchesTypes(entry.name, m_types)) {
            files.push_back(entry);
        }
    }
    closedir(dir);
    const auto byName = [](const Entry& a, const Entry& b) {
        // Compares bytes, so capitals sort before small letters: "Zoo" comes before "apple".
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    m_entries = folders;
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    return true;
}

String FileChooser::parentFolder() const {
    std::string folder = m_folder.c_str();
    if (folder.size() <= 1) {
        return "/";
    }
    // Without the trailing slash the search finds the one before the last name: "/home/user/"
    // becomes "/home/user", and the cut leaves "/home/".
    folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) {
        return "/";
    }
    return String(folder.substr(0, slash + 1).c_str());
}

String FileChooser::resolve(const String& typed) const {
    const std::string text = typed.c_str();
    if (!text.empty() && text[0] == '/') {
        return typed;
    }
    // Joined without tidying, so "../a" keeps its dots and the file system resolves them.
    return m_folder + typed;
}

String FileChooser::startFolder() {
    if (g_lastFolder.length() > 0) {
        return g_lastFolder;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked instead.
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return "/";
    }
    return String(withSlash(home).c_str());
}

void FileChooser::rememberFolder(const String& folder) {
    g_lastFolder = String(withSlash(folder.c_str()).c_str());
}
