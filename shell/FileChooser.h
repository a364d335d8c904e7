#pragma once

// What the in-window file panel shows and returns, without any drawing: the
// entries of one folder (folders first, then the files whose extension is one
// of the types, each part sorted by name, dot files hidden) and the path a
// typed name stands for. Names are kept as the bytes the file system gave;
// only their shown form is escaped when they are not UTF-8. Main thread only.

#include <vector>

#include "core/String.h"

class FileChooser {
public:
    enum Mode { kOpen, kSave };
    struct Entry {
        String name;
        bool folder = false;
    };

    // types: extensions joined by "|" (empty parts ignored), "*" for any
    // file; a save panel gets its one required type.
    FileChooser(Mode mode, const String& types);

    // Whether a file called name passes types (case-insensitive extension).
    static bool matchesTypes(const String& name, const String& types);
    // The name with every byte that is not part of valid UTF-8 shown as \xNN.
    static String displayName(const String& name);
    // The file name a save panel returns for typed: the required type is
    // appended unless typed already ends in it (any case). False for a name
    // that is empty or a folder's.
    static bool saveName(const String& typed, const String& type, String& result);

    // Reads folder (ending in "/" or not); false when it cannot be read, and
    // then the entries are empty but the folder is still the one shown.
    bool setFolder(const String& folder);
    const String& getFolder() const { return m_folder; }
    const std::vector<Entry>& getEntries() const { return m_entries; }
    // The parent of the folder shown; "/" stays.
    String parentFolder() const;
    // typed as an absolute path, or relative to the folder shown.
    String resolve(const String& typed) const;
    Mode getMode() const { return m_mode; }
    const String& getTypes() const { return m_types; }

    // Where the next panel of this run starts: the last folder used, else
    // the home folder, else "/".
    static String startFolder();
    static void rememberFolder(const String& folder);

private:
    Mode m_mode;
    String m_types;
    String m_folder;
    std::vector<Entry> m_entries;
};
