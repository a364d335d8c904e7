/*
 * Searches a list of logged calls in one pass, either counting exact matches or copying prefix
 * matches in their order.
 */
#include "tests/support/CallLog.h"

int countCalls(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) {
        if (c == call) {
            ++n;
        }
    }
    return n;
}

std::vector<std::string> callsWithPrefix(const std::vector<std::string>& calls,
                                         const std::string& prefix) {
    std::vector<std::string> result;
    for (const std::string& c : calls) {
        // A call shorter than prefix does not match, and an empty prefix matches every call.
        if (c.compare(0, prefix.size(), prefix) == 0) {
            result.push_back(c);
        }
    }
    return result;
}
