#pragma once
// Points this process's program trace at a pipe, for a test that reads the
// lines the program writes. The trace looks at its descriptor once per
// process, so this works only in a test case that runs on its own (as the
// test runner runs each case) before anything else asked for the trace;
// isOn() says whether it did.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramTrace.h"

class TracePipe {
public:
    TracePipe() {
        if (pipe(m_fds) != 0) {
            m_fds[0] = m_fds[1] = -1;
            return;
        }
        setenv("BLOOPLAND_TRACE_FD", std::to_string(m_fds[1]).c_str(), 1);
    }
    ~TracePipe() {
        for (const int fd : m_fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    TracePipe(const TracePipe&) = delete;
    TracePipe& operator=(const TracePipe&) = delete;

    bool isOn() const { return m_fds[1] >= 0 && ProgramTrace::enabled(); }

    // Ends the writing side and returns what came, one entry per line as
    // written ("NS event"), without the newline; a last line that did not
    // end comes last as it is.
    std::vector<std::string> readLines() {
        if (m_fds[1] >= 0) {
            close(m_fds[1]);
            m_fds[1] = -1;
        }
        std::string text;
        char buffer[512];
        ssize_t n;
        while (m_fds[0] >= 0 && (n = read(m_fds[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (start < text.size()) {
            lines.push_back(text.substr(start));
        }
        return lines;
    }

    // The event of a line, without its stamp.
    static std::string withoutStamp(const std::string& line) {
        return line.substr(line.find(' ') + 1);
    }

private:
    int m_fds[2] = {-1, -1};
};
