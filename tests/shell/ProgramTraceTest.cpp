// The program trace on a pipe: one whole line per event, stamped, and an
// event too long for a line cut rather than read past its buffer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TraceCapture.h"
#include "ui/ProgramTrace.h"

namespace {

TEST(ProgramTrace, WritesOneStampedLinePerEventAndCutsALongOne) {
    TraceCapture trace;
    ProgramTrace::write("enter", 4);
    ProgramTrace::write(("topic 1 2 " + std::string(400, 'x')).c_str());
    ProgramTrace::write("quit");
    const std::vector<std::string> lines = trace.takeStamped();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789"), blank) << line;
    }
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " enter 4");
    EXPECT_EQ(lines[1].substr(lines[1].find(' '), 11), " topic 1 2 ");
    EXPECT_LT(lines[1].size(), 256u);
    EXPECT_EQ(lines[2].substr(lines[2].find(' ')), " quit");
}

} // namespace
