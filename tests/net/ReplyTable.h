#pragma once

// The replies the parser is tested on, one row each: what a server sent and
// what the parser must make of it. The parser test runs them, and the fuzz
// build writes them out as the seed corpus of its reply target.

#include "net/HttpError.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ReplyCase {
    const char* name;
    std::string reply;
    // None for a reply that parses; the rest of the row holds then.
    HttpError error;
    int32_t code;
    int32_t statusClass;
    std::string reason;
    // The header list, names as received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // (name, value) pairs that getHeader must give.
    std::vector<std::pair<std::string, std::string>> lookups;
};

const std::vector<ReplyCase>& replyCases();
