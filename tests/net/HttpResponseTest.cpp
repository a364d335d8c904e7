// The reply parser on replies held in memory: the table of accepted and
// refused replies, the message a malformed reply prints, and the stored
// fuzz findings.

#include "net/HttpResponse.h"
#include "tests/fuzz/HttpReplyCheck.h"
#include "tests/net/ReplyTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The length is passed along so that a NUL inside the value stays in the copy and shows up in a
// comparison, instead of ending the string early.
std::string text(const String& value) {
    return std::string(value.c_str(), value.length());
}

TEST(HttpResponseTable, EveryRow) {
    for (const ReplyCase& row : replyCases()) {
        SCOPED_TRACE(row.name);
        // No row expects BadRequest, so parse has to write the error in each case. An accepted row
        // fails if the parser leaves this value standing instead of setting None.
        HttpError error = HttpError::BadRequest;
        testing::internal::CaptureStdout();
        const RefPtr<HttpResponse> response = HttpResponse::parse(row.reply, &error);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(httpErrorName(error), std::string(httpErrorName(row.error)));
        // Only a malformed reply says why.
        EXPECT_EQ(printed.empty(), row.error != HttpError::Malformed) << printed;
        // A search backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_TRUE(printed.empty() || printed.rfind("HttpResponse::HttpResponse() - ", 0) == 0)
            << printed;
        // A refused row ends here, before the fields that refused() fills with zeros and empty
        // strings. For accepted rows the ASSERT below leaves the whole test on a null response, so
        // later rows do not run.
        if (row.error != HttpError::None) {
            EXPECT_EQ(response, nullptr);
            continue;
        }
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->getStatusCode(), row.code);
        EXPECT_EQ(response->getStatusClass(), row.statusClass);
        EXPECT_EQ(response->isSuccess(), row.statusClass == 1);
        EXPECT_EQ(text(response->getReason()), row.reason);
        std::vector<std::pair<std::string, std::string>> headers;
        for (const HttpField& field : response->getHeaders()) {
            headers.emplace_back(text(field.name), text(field.value));
        }
        // Order and spelling count here: the row with "Set" and "SET" must give two entries, in
        // the order they were received.
        EXPECT_EQ(headers, row.headers);
        EXPECT_EQ(response->getBody(), row.body);
        for (const auto& lookup : row.lookups) {
            EXPECT_EQ(text(response->getHeader(String(lookup.first.c_str()))), lookup.second)
                << lookup.first;
        }
        // What the fuzz target asks of every input holds for the rows too.
        EXPECT_EQ(
            checkHttpReply(reinterpret_cast<const uint8_t*>(row.reply.data()), row.reply.size()),
            "");
    }
}

TEST(HttpResponseMessage, QuotesAtMost200BytesEscaped) {
    // Bytes of 128 and up are legal in a head, but not on a terminal.
    const std::string line(1000, '\xff');
    testing::internal::CaptureStdout();
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response =
        HttpResponse::parse("HTTP/1.1 200 OK\r\n" + line + "\r\n\r\n", &error);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(response, nullptr);
    EXPECT_EQ(error, HttpError::Malformed);
    std::string quoted;
    // The limit counts bytes of the line, not printed characters: 200 bytes of the 1000 are
    // quoted, and each becomes the four characters \xff, so 800 characters stand between the
    // quotes.
    for (int i = 0; i < 200; ++i) {
        quoted += "\\xff";
    }
    EXPECT_EQ(printed, "HttpResponse::HttpResponse() - parsed bad header '" + quoted + "'\n");
}

TEST(HttpResponseMessage, FunkyDataAndBadStatusLine) {
    testing::internal::CaptureStdout();
    // The first reply has no blank line to end its head. The second has one, but its status line
    // lacks the blank and the reason after the code. One capture spans both calls, so the order of
    // the messages is tested too.
    EXPECT_EQ(HttpResponse::parse("HTTP/1.1 200 OK\r\n"), nullptr);
    EXPECT_EQ(HttpResponse::parse("HTTP/1.1 200\r\n\r\n"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "HttpResponse::HttpResponse() - received funky data\n"
              "HttpResponse::HttpResponse() - parsed bad status line 'HTTP/1.1 200'\n");
}

TEST(ChunkedBody, RoundTripOfEveryByte) {
    std::string body;
    for (int i = 0; i < 5000; ++i) {
        // Since 7 is odd, i * 7 runs through all 256 byte values in each 256 steps. Adding i / 256
        // shifts each block by one, so byte 0 is 0 and byte 256 is 1, and a block lost or repeated
        // at a chunk border changes the result.
        body.push_back(static_cast<char>(i * 7 + i / 256));
    }
    const RefPtr<HttpResponse> response = HttpResponse::parse(chunkedReplyOf(body));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->getBody(), body);
}

TEST(HttpReplyFuzzFindings, StoredFindingsHold) {
    const char* source = std::getenv("BLOOP_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path folder =
        std::filesystem::path(source) / "tests/fuzz/regressions/http_reply";
    // No folder means no stored findings, and the test passes.
    if (!std::filesystem::is_directory(folder)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration. The file is
        // taken whole, NULs and line ends included.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Captured only to keep the parser's messages out of the test log; the text is dropped.
        testing::internal::CaptureStdout();
        const std::string failure =
            checkHttpReply(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(failure, "") << path;
    }
}

} // namespace
