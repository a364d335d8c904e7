#pragma once
// The program's trace (ProgramTrace) written to a pipe while this lives and
// read back line by line without the time stamps ("menu 45 10 Bloopland").
// One per test at a time; it turns the trace off again when it goes.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/ProgramTrace.h"

class TraceCapture {
public:
    TraceCapture() {
        if (pipe(m_fds) == 0) {
            fcntl(m_fds[0], F_SETFL, O_NONBLOCK);
            ProgramTrace::setDescriptor(m_fds[1]);
        }
    }
    ~TraceCapture() {
        ProgramTrace::setDescriptor(-1);
        close(m_fds[0]);
        close(m_fds[1]);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The whole lines written since the last call, as written ("NS event"),
    // without their newline.
    std::vector<std::string> takeStamped() {
        char buffer[4096];
        ssize_t n;
        while ((n = read(m_fds[0], buffer, sizeof buffer)) > 0) {
            m_pending.append(buffer, static_cast<size_t>(n));
        }
        std::vector<std::string> lines;
        size_t end;
        while ((end = m_pending.find('\n')) != std::string::npos) {
            lines.push_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
        return lines;
    }
    // The same lines without their stamps.
    std::vector<std::string> take() {
        std::vector<std::string> lines = takeStamped();
        for (std::string& line : lines) {
            line.erase(0, line.find(' ') + 1);
        }
        return lines;
    }

private:
    int m_fds[2] = {-1, -1};
    std::string m_pending;
};

// The window pixel a line "KIND X Y TITLE" gives for kind and title; false,
// and x and y untouched, when there is none.
inline bool tracedPixel(const std::vector<std::string>& lines, const std::string& kind,
                        const std::string& title, int& x, int& y) {
    for (const std::string& line : lines) {
        char traced[32];
        int lineX = 0;
        int lineY = 0;
        int n = 0;
        if (std::sscanf(line.c_str(), "%31s %d %d %n", traced, &lineX, &lineY, &n) == 3 &&
            kind == traced && line.substr(static_cast<size_t>(n)) == title) {
            x = lineX;
            y = lineY;
            return true;
        }
    }
    return false;
}
