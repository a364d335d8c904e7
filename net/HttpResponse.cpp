#include "net/HttpResponse.h"

#include <cstdio>
#include <vector>

namespace {

const char kMessagePrefix[] = "HttpResponse::HttpResponse() - ";
// How much of an offending line a message quotes: a server must not be able
// to flood the terminal through us.
constexpr size_t kQuotedBytes = 200;
// More significant digits than this could overflow the code.
constexpr int kMaxCodeDigits = 9;
// Larger announced lengths are all "longer than any reply we accept".
constexpr uint64_t kLengthCeiling = uint64_t(1) << 62;

struct Piece {
    const char* data;
    size_t size;
};

std::string quoted(Piece piece) {
    std::string text;
    const size_t shown = piece.size < kQuotedBytes ? piece.size : kQuotedBytes;
    for (size_t i = 0; i < shown; ++i) {
        const unsigned char byte = static_cast<unsigned char>(piece.data[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text.push_back(static_cast<char>(byte));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}

void complain(const char* what) {
    std::printf("%s%s\n", kMessagePrefix, what);
}

void complainAbout(const char* what, Piece piece) {
    std::printf("%s%s '%s'\n", kMessagePrefix, what, quoted(piece).c_str());
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

String lowerCase(const char* data, size_t size) {
    std::string lower(data, size);
    for (char& c : lower) {
        c = lowerAscii(c);
    }
    return String(lower.c_str(), static_cast<uint32_t>(lower.size()));
}

bool equalsIgnoringCase(const String& text, const char* lowerWord) {
    const char* c = text.c_str();
    uint32_t i = 0;
    for (; i < text.length() && lowerWord[i] != '\0'; ++i) {
        if (lowerAscii(c[i]) != lowerWord[i]) {
            return false;
        }
    }
    return i == text.length() && lowerWord[i] == '\0';
}

// Text of the head: tab is the only control byte a line may hold.
bool isTextLine(Piece line) {
    for (size_t i = 0; i < line.size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(line.data[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

// Read as atoi reads it (leading tabs, a sign, digits up to the first other
// byte), refusing what could overflow.
bool parseStatusCode(Piece text, int32_t& code) {
    size_t i = 0;
    while (i < text.size && text.data[i] == '\t') {
        ++i;
    }
    bool negative = false;
    if (i < text.size && (text.data[i] == '+' || text.data[i] == '-')) {
        negative = text.data[i] == '-';
        ++i;
    }
    while (i < text.size && text.data[i] == '0') {
        ++i;
    }
    int64_t value = 0;
    int digits = 0;
    for (; i < text.size && text.data[i] >= '0' && text.data[i] <= '9'; ++i) {
        if (++digits > kMaxCodeDigits) {
            return false;
        }
        value = value * 10 + (text.data[i] - '0');
    }
    code = static_cast<int32_t>(negative ? -value : value);
    return true;
}

bool parseContentLength(const String& text, uint64_t& length) {
    if (text.empty()) {
        return false;
    }
    length = 0;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char c = text.c_str()[i];
        if (c < '0' || c > '9') {
            return false;
        }
        // Saturating before the multiply: past the ceiling every length is the same refusal,
        // and a wrapped one could pass as short.
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        length = length > (kLengthCeiling - digit) / 10 ? kLengthCeiling : length * 10 + digit;
    }
    return true;
}

bool isHexDigit(char c, uint64_t& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<uint64_t>(c - 'A' + 10);
    } else {
        return false;
    }
    return true;
}

bool crlfAt(const std::string& text, size_t pos) {
    return text.size() - pos >= 2 && text[pos] == '\r' && text[pos + 1] == '\n';
}

// The head's lines, split at CR LF; the first is the status line.
std::vector<Piece> splitLines(const std::string& reply, size_t headEnd) {
    std::vector<Piece> lines;
    size_t start = 0;
    while (true) {
        size_t end = reply.find("\r\n", start);
        if (end == std::string::npos || end > headEnd) {
            end = headEnd;
        }
        lines.push_back(Piece{reply.data() + start, end - start});
        if (end == headEnd) {
            return lines;
        }
        start = end + 2;
    }
}

// Each "Name: value" line after the status line, in order; a line without a
// name, with a blank in its name or with control bytes refuses the reply.
bool readHeaderFields(const std::vector<Piece>& lines, HttpFieldList& headers,
                      HashMap<String, String>& headerMap) {
    for (size_t i = 1; i < lines.size(); ++i) {
        const Piece line = lines[i];
        const std::string text(line.data, line.size);
        const size_t colon = text.find(':');
        bool good = isTextLine(line) && colon != std::string::npos && colon > 0;
        for (size_t k = 0; good && k < colon; ++k) {
            good = !isBlank(text[k]);
        }
        if (!good) {
            complainAbout("parsed bad header", line);
            return false;
        }
        size_t from = colon + 1;
        size_t to = text.size();
        while (from < to && isBlank(text[from])) {
            ++from;
        }
        while (to > from && isBlank(text[to - 1])) {
            --to;
        }
        const String value(text.c_str() + from, static_cast<uint32_t>(to - from));
        headers.push_back(HttpField{String(text.c_str(), uint32_t(colon)), value});
        headerMap[lowerCase(text.c_str(), colon)] = value;
    }
    return true;
}

// "VERSION CODE REASON": the code between the first two blanks, the reason
// everything after the second.
bool readStatusLine(Piece status, int32_t& code, String& statusLine, String& reason) {
    const std::string statusText(status.data, status.size);
    const size_t firstBlank = statusText.find(' ');
    const size_t secondBlank =
        firstBlank == std::string::npos ? std::string::npos : statusText.find(' ', firstBlank + 1);
    if (!isTextLine(status) || secondBlank == std::string::npos ||
        !parseStatusCode(Piece{status.data + firstBlank + 1, secondBlank - firstBlank - 1}, code)) {
        complainAbout("parsed bad status line", status);
        return false;
    }
    statusLine = String(statusText.c_str(), static_cast<uint32_t>(status.size));
    reason = String(statusText.c_str() + secondBlank + 1,
                    static_cast<uint32_t>(status.size - secondBlank - 1));
    return true;
}

// How the content is delimited: chunked, by an announced length, or by the close.
struct Framing {
    bool chunked = false;
    bool haveLength = false;
    uint64_t length = 0;
};

// Any transfer coding but one "chunked" would hand its framing to the caller
// as content; chunked wins over Content-Length.
bool readFraming(const HttpFieldList& headers, Framing& framing) {
    int codings = 0;
    for (const HttpField& field : headers) {
        if (equalsIgnoringCase(field.name, "transfer-encoding")) {
            ++codings;
            framing.chunked = equalsIgnoringCase(field.value, "chunked");
            if (codings > 1 || !framing.chunked) {
                complainAbout("unsupported Transfer-Encoding",
                              Piece{field.value.c_str(), field.value.length()});
                return false;
            }
        }
    }
    for (const HttpField& field : headers) {
        if (framing.chunked || !equalsIgnoringCase(field.name, "content-length")) {
            continue;
        }
        uint64_t announced = 0;
        if (!parseContentLength(field.value, announced) ||
            (framing.haveLength && announced != framing.length)) {
            complainAbout("bad Content-Length", Piece{field.value.c_str(), field.value.length()});
            return false;
        }
        framing.haveLength = true;
        framing.length = announced;
    }
    return true;
}

// The content after the head, as the framing delimits it; content cut short
// of its length is a receive error rather than a malformed reply.
bool readBody(const std::string& reply, size_t bodyStart, const Framing& framing, std::string& body,
              HttpError* error) {
    if (framing.chunked) {
        if (!decodeChunkedBody(reply.substr(bodyStart), body)) {
            complain("bad chunked body");
            return false;
        }
    } else if (framing.haveLength) {
        if (reply.size() - bodyStart < framing.length) {
            reportHttpError(error, HttpError::Receive);
            return false;
        }
        body = reply.substr(bodyStart, static_cast<size_t>(framing.length));
    } else {
        body = reply.substr(bodyStart);
    }
    return true;
}

} // namespace

bool decodeChunkedBody(const std::string& body, std::string& out) {
    out.clear();
    constexpr int kMaxSizeDigits = 16;
    size_t pos = 0;
    while (true) {
        uint64_t size = 0;
        int digits = 0;
        uint64_t digit = 0;
        for (; pos < body.size() && isHexDigit(body[pos], digit); ++pos) {
            if (++digits > kMaxSizeDigits) {
                out.clear();
                return false;
            }
            size = size * 16 + digit;
        }
        if (digits == 0) {
            out.clear();
            return false;
        }
        if (pos < body.size() && body[pos] == ';') {
            pos = body.find("\r\n", pos);
            if (pos == std::string::npos) {
                out.clear();
                return false;
            }
        }
        if (!crlfAt(body, pos)) {
            out.clear();
            return false;
        }
        pos += 2;
        if (size == 0) {
            return true;
        }
        if (size > body.size() - pos || !crlfAt(body, pos + static_cast<size_t>(size))) {
            out.clear();
            return false;
        }
        out.append(body, pos, static_cast<size_t>(size));
        pos += static_cast<size_t>(size) + 2;
    }
}

String HttpResponse::getHeader(const String& name) const {
    const String* value = m_headerMap.find(lowerCase(name.c_str(), name.length()));
    return value != nullptr ? *value : String();
}

RefPtr<HttpResponse> HttpResponse::parse(const std::string& reply, HttpError* error) {
    reportHttpError(error, HttpError::Malformed);
    const size_t headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        complain("received funky data");
        return RefPtr<HttpResponse>();
    }
    const std::vector<Piece> lines = splitLines(reply, headEnd);
    RefPtr<HttpResponse> response = RefPtr<HttpResponse>::adopt(new HttpResponse());
    if (!readHeaderFields(lines, response->m_headers, response->m_headerMap) ||
        !readStatusLine(lines[0], response->m_statusCode, response->m_statusLine,
                        response->m_reason)) {
        return RefPtr<HttpResponse>();
    }
    const int32_t code = response->m_statusCode;
    response->m_statusClass = code >= 100 && code <= 599 ? code / 100 - 1 : kNoStatusClass;
    Framing framing;
    if (!readFraming(response->m_headers, framing) ||
        !readBody(reply, headEnd + 4, framing, response->m_body, error)) {
        return RefPtr<HttpResponse>();
    }
    reportHttpError(error, HttpError::None);
    return response;
}
