#pragma once

// A small HTTP/1.1 client: one request per TCP connection, announced with
// "Connection: close", the reply read until the server closes and then
// parsed. Plain HTTP only: what it sends and receives travels unencrypted and
// unauthenticated.
//
// Every call runs on the calling thread and blocks for at most the
// connection's request time-out (a name is resolved on a short-lived thread
// of its own, so that a slow resolver cannot hold the caller past it).
// Sockets are non-blocking and close-on-exec, and every path closes them;
// a peer that has gone away never raises SIGPIPE.
//
// A request returns the parsed reply, or null with the reason in *error when
// error is not null. Non-2xx replies are ordinary replies.

#include "core/RefPtr.h"
#include "core/String.h"
#include "net/Deadline.h"
#include "net/HttpConnection.h"
#include "net/HttpError.h"
#include "net/HttpFieldList.h"
#include "net/HttpResponse.h"

#include <cstddef>

// Percent-encoding: the 72 characters
// "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$-_.+!*'()"
// stay as they are ("+" included), every other byte becomes "%" and two
// lower-case hexadecimal digits.
String urlEncode(const String& text);
// The path alone for no parameters, else path "?" name=value&name=value,
// names and values encoded.
String buildUrl(const String& path, const HttpFieldList& params);
// "name: value" CR LF for each pair; empty for none.
String formatHeaderLines(const HttpFieldList& headers);
// The request line, "Host: host:port" (the port always written),
// "Connection: close", the header lines, then the empty line.
String buildRequestHead(const HttpConnection& connection, const String& method, const String& path,
                        const HttpFieldList& params, const HttpFieldList& headers);
// name=value pairs, encoded, joined by "&": a form's body.
String encodeForm(const HttpFieldList& form);

// A connected socket to the connection's host and port, trying each address
// in turn, or -1 with NoHost, Resolve, Connect or Timeout.
int openConnection(const HttpConnection& connection, const Deadline& deadline, HttpError* error);
// Writes all size bytes; false with Send or Timeout.
bool sendAll(int socket, const char* data, size_t size, const Deadline& deadline, HttpError* error);
// Reads until the peer closes and parses what came; null with Receive,
// Timeout, TooLarge or Malformed.
RefPtr<HttpResponse> receiveResponse(int socket, const HttpConnection& connection,
                                     const Deadline& deadline, HttpError* error);

RefPtr<HttpResponse> httpGet(const HttpConnection& connection, const String& path,
                             const HttpFieldList& params = HttpFieldList(),
                             const HttpFieldList& headers = HttpFieldList(),
                             HttpError* error = nullptr);
// Appends "Content-Length" (the body's bytes) to the headers.
RefPtr<HttpResponse> httpPost(const HttpConnection& connection, const String& path,
                              const String& body, const HttpFieldList& params = HttpFieldList(),
                              const HttpFieldList& headers = HttpFieldList(),
                              HttpError* error = nullptr);
// The body is encodeForm(form); appends "Content-Type:
// application/x-www-form-urlencoded" to the headers, then "Content-Length".
RefPtr<HttpResponse> httpPostForm(const HttpConnection& connection, const String& path,
                                  const HttpFieldList& form,
                                  const HttpFieldList& params = HttpFieldList(),
                                  const HttpFieldList& headers = HttpFieldList(),
                                  HttpError* error = nullptr);
