#pragma once

// What the http_reply fuzz target asks of the reply parser for one input,
// shared with the ordinary build so that a stored finding stays mended.
//
// The input is parsed as a whole reply: when it parses, the class must
// match the code, the body must be no longer than the input, and no header
// name may be empty or hold a blank. Then the input is cut into chunks at
// sizes taken from its first bytes, sent as a chunked reply, and the parsed
// body must be the input again.

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when every check holds, else what failed.
std::string checkHttpReply(const uint8_t* data, size_t size);

// The input as the body of a chunked 200 reply, in chunks of 1 to 256 bytes
// whose sizes cycle through the input's first eight bytes.
std::string chunkedReplyOf(const std::string& body);
