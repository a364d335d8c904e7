// Linked into every window test program by cmake/BloopTesting.cmake: under
// CI=true a case that skips (no display, a window that does not fit, no
// partial present) fails instead, saying why it skipped, so that a CI run
// cannot pass without having looked at its windows. Elsewhere a skip stays
// a skip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

class NoSkipUnderCi : public ::testing::EmptyTestEventListener {
public:
    // Told before the printer, which then reports the case as failed.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const ::testing::TestResult* const result = info.result();
        if (result == nullptr || !result->Skipped() || !underCi()) {
            return;
        }
        std::string why;
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (!part.skipped() || part.message() == nullptr) {
                continue;
            }
            // Newer GoogleTest ends a skip's message with a line break.
            std::string message = part.message();
            message.erase(message.find_last_not_of(" \n") + 1);
            if (!message.empty()) {
                why += why.empty() ? message : "; " + message;
            }
        }
        ADD_FAILURE() << "skipped (" << (why.empty() ? "no reason given" : why)
                      << "); under CI=true a window test that skips fails the run";
    }
};

// Before main: gtest_main's own start then finds it in place, after the printer.
const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoSkipUnderCi());
    return true;
}();

} // namespace
