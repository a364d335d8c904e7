#pragma once

// Queries over a recording fake's call log: the text lines a fake appends, oldest first, one per
// call it saw. The log is the fake's own; these helpers only read it.

#include <string>
#include <vector>

// How many logged calls read exactly call.
int countCalls(const std::vector<std::string>& calls, const std::string& call);

// The logged calls whose text starts with prefix, oldest first.
std::vector<std::string> callsWithPrefix(const std::vector<std::string>& calls,
                                         const std::string& prefix);
