#pragma once
// Paths and folders for what a test writes only to read back: in the test's
// own scratch folder ($BLOOP_TEST_SCRATCH, which CTest empties before a run),
// else in a temporary folder of the process. Each path handed out is removed
// (a folder with what it holds) when the process ends, and each scratch
// folder when it goes, so nothing is left behind; build/test-output keeps only
// the pictures a reviewer looks at.

#include "core/String.h"

#include <string>

// name may hold a suffix and no folder; the same name gives the same path.
std::string scratchPath(const std::string& name);

// A folder of its own for one test, fixture or case: made empty when
// constructed, removed with whatever it holds (links removed, never followed)
// when destroyed. The prefix starts its name, for a reader of a failed run.
class ScratchFolder {
public:
    // In the test's scratch, or in /tmp for what needs a short path (a local
    // socket's address holds 107 bytes at most) or must be reached by another
    // user, whom the folders above the scratch may keep out.
    enum class Root { kScratch, kTmp };

    explicit ScratchFolder(const std::string& prefix = "folder", Root root = Root::kScratch);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Without a trailing "/"; empty when the folder could not be made.
    const std::string& path() const { return m_path; }
    // With the trailing "/", as the support folder is given.
    String folder() const { return String((m_path + "/").c_str()); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
