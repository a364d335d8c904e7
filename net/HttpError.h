#pragma once

// Why an HTTP request or a reply failed. Requests return a null response and,
// when the caller asks, one of these; nothing is shown to the player.

enum class HttpError {
    None,       // no failure
    BadRequest, // CR, LF or NUL in the method, path, host or a header
    NoHost,     // no host is configured
    Resolve,    // the host name has no address
    Connect,    // no address accepted the connection
    Send,       // the request could not be written
    Receive,    // a receive error, or a reply cut short of its Content-Length
    Timeout,    // the connect or the whole-request time-out ran out
    TooLarge,   // the reply passed the size cap
    Malformed,  // the reply is not an HTTP/1.1 reply this client can read
};

// The enumerator's own name ("BadRequest", ...), a static string.
const char* httpErrorName(HttpError error);

// Stores error through out when out is not null.
inline void reportHttpError(HttpError* out, HttpError error) {
    if (out != nullptr) {
        *out = error;
    }
}
