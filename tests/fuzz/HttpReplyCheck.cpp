/*
 * Parses the raw input as a reply and tests the result against rules that hold for any bytes, then
 * wraps the same bytes in a chunked reply and expects them back as the body. Raw input that does
 * not parse is no failure, but a wrapped reply that does not parse is one. The first failure ends
 * the check.
 */
#include "tests/fuzz/HttpReplyCheck.h"

#include "net/HttpResponse.h"

#include <cstdio>

namespace {

constexpr size_t kSizeBytes = 8;

std::string checkParsed(const HttpResponse& response, size_t inputSize) {
    const int32_t code = response.getStatusCode();
    // Classes count from zero: 200 gives 1 and 599 gives 4, while 99 and 600 both give -1.
    const int32_t expected = code >= 100 && code <= 599 ? code / 100 - 1 : -1;
    if (response.getStatusClass() != expected) {
        return "the class does not match the code";
    }
    if (response.getBody().size() > inputSize) {
        return "the body is longer than the reply";
    }
    for (const HttpField& field : response.getHeaders()) {
        if (field.name.empty()) {
            return "a header name is empty";
        }
        for (uint32_t i = 0; i < field.name.length(); ++i) {
            if (field.name.c_str()[i] == ' ' || field.name.c_str()[i] == '\t') {
                return "a header name holds a blank";
            }
        }
    }
    return std::string();
}

} // namespace

std::string chunkedReplyOf(const std::string& body) {
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Zero for an empty body, but the loop then never runs, so nothing is taken modulo zero.
    const size_t sizeBytes = body.size() < kSizeBytes ? body.size() : kSizeBytes;
    size_t at = 0;
    for (size_t n = 0; at < body.size(); ++n) {
        // The added 1 rules out a zero-size chunk, which would end the body early: byte 0 asks for
        // 1, byte 255 for 256.
        const size_t wanted = static_cast<unsigned char>(body[n % sizeBytes]) + 1u;
        const size_t size = wanted < body.size() - at ? wanted : body.size() - at;
        char line[24];
        // Sizes alternate between lower-case and upper-case hex, so 171 is written as ab or AB.
        std::snprintf(line, sizeof line, n % 2 == 0 ? "%zx\r\n" : "%zX\r\n", size);
        reply += line;
        reply.append(body, at, size);
        reply += "\r\n";
        at += size;
    }
    reply += "0\r\n\r\n";
    return reply;
}

std::string checkHttpReply(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const RefPtr<HttpResponse> response = HttpResponse::parse(input);
    if (response != nullptr) {
        const std::string failure = checkParsed(*response, size);
        if (!failure.empty()) {
            return failure;
        }
    }
    const RefPtr<HttpResponse> chunked = HttpResponse::parse(chunkedReplyOf(input));
    if (chunked == nullptr) {
        return "the chunked round trip does not parse";
    }
    if (chunked->getBody() != input) {
        return "the chunked round trip differs from the input";
    }
    return std::string();
}
