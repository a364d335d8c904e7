// The program trace on a pipe: one whole line per event, stamped, and an
// event too long for a line cut rather than read past its buffer.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramTrace.h"

namespace {

TEST(ProgramTrace, WritesOneStampedLinePerEventAndCutsALongOne) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The trace finds its descriptor through the environment, so the variable has to be set before
    // the first call into ProgramTrace.
    setenv("BLOOPLAND_TRACE_FD", std::to_string(fds[1]).c_str(), 1);
    if (!ProgramTrace::enabled()) {
        GTEST_SKIP() << "the trace was looked at before this case; run it on its own";
    }
    ProgramTrace::write("enter", 4);
    ProgramTrace::write(("topic 1 2 " + std::string(200, 'x')).c_str());
    ProgramTrace::write("quit");
    // With the write end closed, read() returns 0 after the last byte; left open, the loop below
    // would block forever.
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // start is one past the last newline, so it equals the text's size only when nothing follows
    // that newline.
    EXPECT_EQ(start, text.size()) << "every line ends";
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        // The first character that is not a digit must be the first blank, so the stamp holds
        // digits only.
        EXPECT_EQ(line.find_first_not_of("0123456789"), blank) << line;
    }
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " enter 4");
    EXPECT_EQ(lines[1].substr(lines[1].find(' '), 11), " topic 1 2 ");
    // The event alone is 210 characters, 10 of prefix and 200 of filler, so a line under 96 proves
    // the cut.
    EXPECT_LT(lines[1].size(), 96u);
    EXPECT_EQ(lines[2].substr(lines[2].find(' ')), " quit");
}

} // namespace
