#pragma once

// One HTTP/1.1 reply, parsed from the bytes a server sent up to its close:
// the status code and its class, the reason phrase, the header lines in the
// order received, and the content. The head must be text; the content is kept
// as bytes (NULs included), after undoing a chunked transfer coding.
//
// Header names are compared without regard to ASCII case, while the list
// keeps each name as received; for a repeated name the last value wins in
// getHeader and the list holds every line.
//
// Created by parse with one reference, which the caller adopts.

#include "core/HashMap.h"
#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "net/HttpError.h"
#include "net/HttpFieldList.h"

#include <cstdint>
#include <string>

class HttpResponse : public RefCounter {
public:
    // The class of a code outside 100..599.
    static constexpr int32_t kNoStatusClass = -1;

    // The reply, or null with error Malformed (a head this client cannot
    // read, a broken chunked body, a bad Content-Length) or Receive (content
    // shorter than its Content-Length, so the connection was cut short).
    // A malformed reply also prints one line on standard output starting
    // "HttpResponse::HttpResponse() - ", quoting at most 200 bytes of what
    // was wrong with non-printable bytes escaped.
    static RefPtr<HttpResponse> parse(const std::string& reply, HttpError* error = nullptr);

    int32_t getStatusCode() const { return m_statusCode; }
    // 0 for 1xx, 1 for 2xx ... 4 for 5xx; kNoStatusClass otherwise.
    int32_t getStatusClass() const { return m_statusClass; }
    // A 2xx reply.
    bool isSuccess() const { return m_statusClass == 1; }
    // The first line of the reply, as received.
    const String& getStatusLine() const { return m_statusLine; }
    // Everything after the code and its blank; may be empty.
    const String& getReason() const { return m_reason; }
    // The value of the last header line of that name; empty when absent.
    String getHeader(const String& name) const;
    const HttpFieldList& getHeaders() const { return m_headers; }
    // Every byte of the content.
    const std::string& getBody() const { return m_body; }

private:
    HttpResponse() = default;

    int32_t m_statusCode = 0;
    int32_t m_statusClass = kNoStatusClass;
    String m_statusLine;
    String m_reason;
    HttpFieldList m_headers;
    // Keyed by the name in lower case.
    HashMap<String, String> m_headerMap;
    std::string m_body;
};

// Undoes the chunked transfer coding. A size line is 1 to 16 hexadecimal
// digits (either case), an optional ";extension" that is ignored, then CR LF;
// the data must fit in what is left and be followed by CR LF; size 0 ends the
// body and whatever follows it (trailers) is ignored. False, with out empty,
// for anything else, a missing last chunk included. Linear in body's size.
bool decodeChunkedBody(const std::string& body, std::string& out);
