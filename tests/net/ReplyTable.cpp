/*
 * Builds the list of HTTP replies, each with the outcome a parser must reach. Small helpers fill
 * in what rows have in common, so that a row shows little more than its own peculiarity; the
 * accepted replies come first, then the refused ones. The list is made on the first call to
 * replyCases(), and later calls hand out the same one.
 */
#include "tests/net/ReplyTable.h"

namespace {

// Only the status line: rows add their headers and the blank line themselves. kChunkedHead below
// is a complete head, so what follows it is already body.
const char kOk[] = "HTTP/1.1 200 OK\r\n";
const char kChunkedHead[] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// statusClass is the hundreds digit less one, so 200 gives 1 and 404 gives 3; codes outside 100 to
// 599, such as 99 and 600, give -1. lookups can stay empty when the row has nothing to say about
// getHeader.
ReplyCase accepted(const char* name, const std::string& reply, int32_t code, int32_t statusClass,
                   const std::string& reason,
                   std::vector<std::pair<std::string, std::string>> headers,
                   const std::string& body,
                   std::vector<std::pair<std::string, std::string>> lookups = {}) {
    return ReplyCase{name,    reply, HttpError::None, code, statusClass, reason,
                     headers, body,  lookups};
}

// Most refusals are Malformed. Receive is for a Content-Length that promises more bytes than the
// reply holds. The zeros and empty fields are fillers that the parser test does not compare.
ReplyCase refused(const char* name, const std::string& reply,
                  HttpError error = HttpError::Malformed) {
    return ReplyCase{name, reply, error, 0, 0, "", {}, "", {}};
}

// body is the encoded form and decoded what must come out. The header list is fixed, so the row
// with a trailer also demands that the trailer stays out of it.
ReplyCase chunked(const char* name, const std::string& body, const std::string& decoded) {
    return accepted(name, kChunkedHead + body, 200, 1, "OK", {{"Transfer-Encoding", "chunked"}},
                    decoded);
}

// Among the accepted rows, chunk sizes are hex: 5, a and B give 5 + 10 + 11 = 26 bytes. A size of
// 6 covers three line breaks, so data is taken by count and not up to a blank line. A repeated
// header stays in the list twice, while the lookup gives the last one. Content-Lengths of 2 and 02
// agree because they are compared as numbers.
std::vector<ReplyCase> buildCases() {
    const std::string bigValue(900 * 1024, 'v');
    // The explicit length keeps both NULs; without it the string would end after "a". The refused
    // row with a NUL in its head gives its length of 10 for the same reason.
    const std::string nulBody("a\0b\0c", 5);
    // Several refused rows would pass a careless parser. Chunk size 10 means 16 bytes, but only 10
    // are left; read as decimal it would just fit. The 17 hex digits have the value 3, which
    // matches the data, so the number of digits alone refuses them. 2^64 + 2 wraps to 2 in 64
    // bits, exactly the length of "hi", so the overflow itself must be noticed. The code
    // 2000000000 still fits an int32_t and must be refused all the same.
    return {
        accepted("bare status line", std::string(kOk) + "\r\n", 200, 1, "OK", {}, ""),
        accepted("reason of several words",
                 "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404, 3, "Not Found",
                 {{"Content-Length", "4"}}, "gone"),
        accepted("empty reason", "HTTP/1.1 204 \r\n\r\n", 204, 1, "", {}, ""),
        accepted("body holding CRLF CRLF", std::string(kOk) + "Server: t\r\n\r\nA\r\n\r\nB\r\n\r\n",
                 200, 1, "OK", {{"Server", "t"}}, "A\r\n\r\nB\r\n\r\n"),
        accepted("value holding colon blank", std::string(kOk) + "X-Note: a: b: c\r\n\r\n", 200, 1,
                 "OK", {{"X-Note", "a: b: c"}}, "", {{"x-note", "a: b: c"}}),
        accepted("no blank after the colon", std::string(kOk) + "x-a:b\r\n\r\n", 200, 1, "OK",
                 {{"x-a", "b"}}, "", {{"X-A", "b"}}),
        accepted("blanks around a value", std::string(kOk) + "X-Pad: \t padded value\t \r\n\r\n",
                 200, 1, "OK", {{"X-Pad", "padded value"}}, ""),
        accepted("repeated header", std::string(kOk) + "Set: one\r\nSET: two\r\n\r\n", 200, 1, "OK",
                 {{"Set", "one"}, {"SET", "two"}}, "", {{"set", "two"}, {"Missing", ""}}),
        chunked("chunked", "5\r\nhello\r\n7\r\n, world\r\n0\r\n\r\n", "hello, world"),
        chunked("chunked with an extension and both cases of hex",
                "5;name=value\r\nhello\r\na\r\n0123456789\r\nB\r\nABCDEFGHIJK\r\n0;end\r\n\r\n",
                "hello0123456789ABCDEFGHIJK"),
        chunked("chunked with a trailer", "5\r\nhello\r\n0\r\nX-Trailer: yes\r\n\r\n", "hello"),
        chunked("chunked holding CRLF CRLF", "6\r\n\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n\r\n"),
        accepted("transfer-encoding: Chunked beats Content-Length",
                 std::string(kOk) + "transfer-encoding: Chunked\r\nContent-Length: 99\r\n\r\n"
                                    "3\r\nabc\r\n0\r\n\r\n",
                 200, 1, "OK", {{"transfer-encoding", "Chunked"}, {"Content-Length", "99"}}, "abc",
                 {{"Transfer-Encoding", "Chunked"}}),
        accepted("NUL in the body, bytes past Content-Length cut",
                 std::string(kOk) + "Content-Length: 5\r\n\r\n" + nulBody + "extra", 200, 1, "OK",
                 {{"Content-Length", "5"}}, nulBody),
        accepted("Content-Length with thirty digits, most of them leading zeros",
                 std::string(kOk) + "Content-Length: 000000000000000000000000000002\r\n\r\nhi", 200,
                 1, "OK", {{"Content-Length", "000000000000000000000000000002"}}, "hi"),
        accepted("two equal Content-Lengths",
                 std::string(kOk) + "Content-Length: 2\r\nContent-Length: 02\r\n\r\nhi", 200, 1,
                 "OK", {{"Content-Length", "2"}, {"Content-Length", "02"}}, "hi"),
        accepted("code 600 has no class", "HTTP/1.1 600 Beyond\r\n\r\n", 600, -1, "Beyond", {}, ""),
        accepted("code 99 has no class", "HTTP/1.1 099 Below\r\n\r\n", 99, -1, "Below", {}, ""),
        accepted("code read as atoi reads it", "HTTP/1.1 301x Moved\r\n\r\n", 301, 2, "Moved", {},
                 ""),
        accepted("900 KiB header line", std::string(kOk) + "X-Big: " + bigValue + "\r\n\r\nend",
                 200, 1, "OK", {{"X-Big", bigValue}}, "end"),

        refused("no blank line", std::string(kOk) + "Server: t\r\n"),
        refused("header line without a colon", std::string(kOk) + "NoColon\r\n\r\n"),
        refused("empty header name", std::string(kOk) + ": value\r\n\r\n"),
        refused("blank inside a header name", std::string(kOk) + "Bad Name: v\r\n\r\n"),
        refused("folded header line", std::string(kOk) + "A: b\r\n  c\r\n\r\n"),
        refused("status line of two pieces", "HTTP/1.1 200\r\n\r\n"),
        refused("ten-digit code", "HTTP/1.1 2000000000 OK\r\n\r\n"),
        refused("chunk size past what is left",
                std::string(kChunkedHead) + "10\r\nabc\r\n0\r\n\r\n"),
        refused("chunk size not hex", std::string(kChunkedHead) + "zz\r\nabc\r\n0\r\n\r\n"),
        refused("17 hex digits",
                std::string(kChunkedHead) + "00000000000000003\r\nabc\r\n0\r\n\r\n"),
        refused("blank after a chunk size", std::string(kChunkedHead) + "3 \r\nabc\r\n0\r\n\r\n"),
        refused("no CRLF after the data", std::string(kChunkedHead) + "3\r\nabcd\r\n0\r\n\r\n"),
        refused("missing last chunk", std::string(kChunkedHead) + "3\r\nabc\r\n"),
        refused("Transfer-Encoding gzip", std::string(kOk) + "Transfer-Encoding: gzip\r\n\r\nabc"),
        refused("two Transfer-Encodings", std::string(kOk) +
                                              "Transfer-Encoding: chunked\r\n"
                                              "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
        refused("body shorter than its Content-Length",
                std::string(kOk) + "Content-Length: 10\r\n\r\nshort", HttpError::Receive),
        refused("Content-Length not decimal", std::string(kOk) + "Content-Length: 1x\r\n\r\na"),
        refused("Content-Length of 2^63",
                std::string(kOk) + "Content-Length: 9223372036854775808\r\n\r\n",
                HttpError::Receive),
        refused("Content-Length of 2^64, which wraps to 0",
                std::string(kOk) + "Content-Length: 18446744073709551616\r\n\r\n",
                HttpError::Receive),
        refused("Content-Length of 2^64 + 2, which wraps to 2",
                std::string(kOk) + "Content-Length: 18446744073709551618\r\n\r\nhi",
                HttpError::Receive),
        refused("two Content-Lengths that differ",
                std::string(kOk) + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab"),
        refused("NUL in the head", std::string(kOk) + std::string("X: a\0b\r\n\r\n", 10)),
        refused("lone LF in the status line", "HTTP/1.1 200 OK\nX: y\r\n\r\n"),
    };
}

} // namespace

const std::vector<ReplyCase>& replyCases() {
    // Built once, on first use, and kept until the program ends, so callers may hold references to
    // rows.
    static const std::vector<ReplyCase> cases = buildCases();
    return cases;
}
