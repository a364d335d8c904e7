/*
 * Carries out one HTTP/1.1 request per connection, over non-blocking sockets and poll. The GET and
 * POST functions end in request, which checks and builds the head, appends the body and passes the
 * bytes to exchange; that opens a connection, sends everything, reads until the server closes and
 * has the reply parsed. One deadline, set in exchange, runs through lookup, connecting, sending
 * and receiving. A failure is reported through error where it is detected, and the caller then
 * gets a null response.
 */
#include "net/HttpClient.h"

#include "core/HashMap.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What urlEncode leaves as it is. '&' and '=' are absent, so a field's text cannot be mistaken for
// the separators that encodeForm writes.
const char kUrlSafeCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$-_.+!*'()";
constexpr size_t kReceiveBlock = 16384;

HashMap<char, bool> makeSafeSet() {
    HashMap<char, bool> safe;
    for (const char* c = kUrlSafeCharacters; *c != '\0'; ++c) {
        safe[*c] = true;
    }
    return safe;
}

String fromStd(const std::string& text) {
    return String(text.c_str(), static_cast<uint32_t>(text.size()));
}

void appendText(std::string& out, const String& text) {
    out.append(text.c_str(), text.length());
}

// Bytes that would end a line of the head early, and so inject lines of
// their own.
bool breaksLine(const String& text) {
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char c = text.c_str()[i];
        if (c == '\r' || c == '\n' || c == '\0') {
            return true;
        }
    }
    return false;
}

// The params are not looked at, because urlEncode turns such bytes into escapes (a line feed
// becomes %0a); nor is the body, which comes after the head has ended.
bool isHeadSafe(const HttpConnection& connection, const String& method, const String& path,
                const HttpFieldList& headers) {
    if (breaksLine(connection.getHost()) || breaksLine(method) || breaksLine(path)) {
        return false;
    }
    for (const HttpField& field : headers) {
        if (breaksLine(field.name) || breaksLine(field.value)) {
            return false;
        }
    }
    return true;
}

void closeSocket(int socket) {
    // On Linux the descriptor is gone even when close reports EINTR, so it
    // is never retried.
    close(socket);
}

// 1 when the socket is ready for events (or has an error to report),
// 0 when the deadline passed first, -1 on a poll error.
int waitFor(int socket, short events, const Deadline& until) {
    while (true) {
        pollfd entry;
        entry.fd = socket;
        entry.events = events;
        entry.revents = 0;
        // Once the deadline has passed remainingMs is 0, so poll still looks once without waiting,
        // and a socket that is ready by then counts as ready.
        const int rc = poll(&entry, 1, until.remainingMs());
        if (rc > 0) {
            return 1;
        }
        if (rc == 0) {
            // remainingMs cuts very long waits to INT32_MAX milliseconds, so poll can run out
            // before the deadline does; the loop then waits for the rest.
            if (until.passed()) {
                return 0;
            }
            continue;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

// The lookups name no service, so the port is filled in here, in network byte order: port 80 is
// stored as the bytes 0 and 80.
void setPort(SocketAddress& address, uint16_t port) {
    if (address.storage.ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(&address.storage)->sin_port = htons(port);
    } else if (address.storage.ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&address.storage)->sin6_port = htons(port);
    }
}

// What the resolving thread and its caller share. The one of them that lets
// go last frees it, so a late answer is freed by the thread.
class ResolveJob : public RefCounter {
public:
    ResolveJob(const RefPtr<HostResolver>& resolver, const String& host)
        : m_resolver(resolver), m_host(host) {}

    // Resolves into a local list without holding the mutex, so that wait can give up at its
    // deadline while the resolver is still blocked.
    void run() {
        std::vector<SocketAddress> found;
        const bool ok = m_resolver->resolve(m_host, found);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_found.swap(found);
        m_ok = ok;
        m_done = true;
        m_doneSignal.notify_all();
    }

    // 1 with the addresses, 0 when the resolver found none, -1 when the
    // deadline came first.
    int wait(const Deadline& deadline, std::vector<SocketAddress>& out) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers an answer that came before the wait began, whose signal nobody
        // heard, and wake-ups without a signal.
        if (!m_doneSignal.wait_until(lock, deadline.time(), [this] { return m_done; })) {
            return -1;
        }
        out.swap(m_found);
        return m_ok ? 1 : 0;
    }

private:
    RefPtr<HostResolver> m_resolver;
    String m_host;
    std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    std::vector<SocketAddress> m_found;
    bool m_ok = false;
    // Tells "no answer yet" from "answered, but nothing found". Guarded by m_mutex, as are m_found
    // and m_ok.
    bool m_done = false;
};

// getaddrinfo has no time-out of its own, so a name is looked up on a
// thread that may outlive the wait.
bool resolveAddresses(const HttpConnection& connection, const Deadline& deadline,
                      std::vector<SocketAddress>& out, HttpError* error) {
    // A numeric host needs neither a thread nor the resolver; for a name this fails and adds
    // nothing to the list.
    if (resolveNumericHost(connection.getHost(), out)) {
        return true;
    }
    const RefPtr<ResolveJob> job =
        RefPtr<ResolveJob>::adopt(new ResolveJob(connection.getResolver(), connection.getHost()));
    try {
        // The lambda holds a reference of its own, so the job stays alive for the thread when the
        // wait below times out and this function returns.
        std::thread([job] { job->run(); }).detach();
    } catch (const std::system_error&) {
        reportHttpError(error, HttpError::Resolve);
        return false;
    }
    const int outcome = job->wait(deadline, out);
    if (outcome < 0) {
        reportHttpError(error, HttpError::Timeout);
        return false;
    }
    if (outcome == 0 || out.empty()) {
        reportHttpError(error, HttpError::Resolve);
        return false;
    }
    return true;
}

// A connected socket, or -1 with failure set to Connect or Timeout.
int connectTo(const SocketAddress& address, const Deadline& attemptEnd, HttpError& failure) {
    // Preset for the early returns below; only a wait that ran out changes it to Timeout.
    failure = HttpError::Connect;
    // The socket stays non-blocking after connecting: sendAll and receiveResponse count on EAGAIN
    // to get back to waitFor and its deadline.
    const int sock =
        socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (sock < 0) {
        return -1;
    }
    const sockaddr* target = reinterpret_cast<const sockaddr*>(&address.storage);
    if (connect(sock, target, address.length) == 0) {
        return sock;
    }
    // An interrupted connect goes on in the background, like one in
    // progress.
    if (errno != EINPROGRESS && errno != EINTR) {
        closeSocket(sock);
        return -1;
    }
    const int ready = waitFor(sock, POLLOUT, attemptEnd);
    if (ready <= 0) {
        failure = ready == 0 ? HttpError::Timeout : HttpError::Connect;
        closeSocket(sock);
        return -1;
    }
    // Poll reports a refused connection as ready too; SO_ERROR tells how the connect really ended.
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0 || socketError != 0) {
        closeSocket(sock);
        return -1;
    }
    return sock;
}

RefPtr<HttpResponse> exchange(const HttpConnection& connection, const std::string& request,
                              HttpError* error) {
    // Started before the lookup, so time spent there is taken from the later steps: of 10000 ms, a
    // lookup of 4000 leaves 6000 for the rest.
    const Deadline deadline(connection.getRequestTimeoutMs());
    const int sock = openConnection(connection, deadline, error);
    if (sock < 0) {
        return RefPtr<HttpResponse>();
    }
    RefPtr<HttpResponse> response;
    if (sendAll(sock, request.data(), request.size(), deadline, error)) {
        response = receiveResponse(sock, connection, deadline, error);
    }
    closeSocket(sock);
    return response;
}

RefPtr<HttpResponse> request(const HttpConnection& connection, const String& method,
                             const String& path, const String& body, const HttpFieldList& params,
                             const HttpFieldList& headers, HttpError* error) {
    // Checked before anything is opened, so a bad head costs no lookup and sends no byte.
    if (!isHeadSafe(connection, method, path, headers)) {
        reportHttpError(error, HttpError::BadRequest);
        return RefPtr<HttpResponse>();
    }
    std::string bytes;
    appendText(bytes, buildRequestHead(connection, method, path, params, headers));
    appendText(bytes, body);
    return exchange(connection, bytes, error);
}

} // namespace

// Works byte by byte, with escapes in lower-case hex: a space gives %20, and a two-byte UTF-8
// character such as c3 a9 gives %c3%a9.
String urlEncode(const String& text) {
    // Built on the first call and only read afterwards; the language runs this initialisation once
    // even when several threads arrive together.
    static const HashMap<char, bool> safe = makeSafeSet();
    std::string encoded;
    encoded.reserve(text.length());
    for (uint32_t i = 0; i < text.length(); ++i) {
        const char c = text.c_str()[i];
        if (safe.contains(c)) {
            encoded.push_back(c);
        } else {
            char escaped[4];
            // Where char is signed, the cast keeps a high byte from widening to eight digits: e9
            // would print as ffffffe9 and be cut to %ff by the buffer.
            std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
            encoded += escaped;
        }
    }
    return fromStd(encoded);
}

// Joins the fields in list order, so a = "1 2" and b = "x&y" give a=1%202&b=x%26y.
String encodeForm(const HttpFieldList& form) {
    std::string text;
    for (const HttpField& field : form) {
        // A field adds at least its '=', so the text is empty only before the first one, even when
        // a name is empty.
        if (!text.empty()) {
            text.push_back('&');
        }
        appendText(text, urlEncode(field.name));
        text.push_back('=');
        appendText(text, urlEncode(field.value));
    }
    return fromStd(text);
}

// The path goes in unescaped. It must not hold a query of its own when there are params, as a
// second '?' would be added.
String buildUrl(const String& path, const HttpFieldList& params) {
    if (params.empty()) {
        return path;
    }
    return path + "?" + encodeForm(params);
}

// Names and values are written raw; request has checked them for line breaks before they get here.
String formatHeaderLines(const HttpFieldList& headers) {
    std::string text;
    for (const HttpField& field : headers) {
        appendText(text, field.name);
        text += ": ";
        appendText(text, field.value);
        text += "\r\n";
    }
    return fromStd(text);
}

// For GET, path /a, the param b = 1 and port 80 the first line is "GET /a?b=1 HTTP/1.1", and the
// Host line names the port even though it is the default. The empty line at the end closes the
// head, so the body can be appended directly.
String buildRequestHead(const HttpConnection& connection, const String& method, const String& path,
                        const HttpFieldList& params, const HttpFieldList& headers) {
    std::string head;
    appendText(head, method);
    head += " ";
    appendText(head, buildUrl(path, params));
    head += " HTTP/1.1\r\nHost: ";
    appendText(head, connection.getHost());
    head += ":" + std::to_string(connection.getPort()) + "\r\n";
    // receiveResponse takes the close as the end of the reply; a server that kept the connection
    // open would hold it until the deadline.
    head += "Connection: close\r\n";
    appendText(head, formatHeaderLines(headers));
    head += "\r\n";
    return fromStd(head);
}

// Tries the addresses in the resolver's order and returns the first socket that connects, which
// the caller must close. When none does, error gets the last attempt's failure, or Timeout if the
// whole request ran out of time between attempts.
int openConnection(const HttpConnection& connection, const Deadline& deadline, HttpError* error) {
    if (connection.getHost().empty()) {
        reportHttpError(error, HttpError::NoHost);
        return -1;
    }
    std::vector<SocketAddress> addresses;
    if (!resolveAddresses(connection, deadline, addresses, error)) {
        return -1;
    }
    HttpError failure = HttpError::Connect;
    for (SocketAddress& address : addresses) {
        if (deadline.passed()) {
            failure = HttpError::Timeout;
            break;
        }
        setPort(address, connection.getPort());
        // An attempt gets the connect time-out or what is left of the request, whichever is
        // shorter: with 3000 ms to connect but 2000 ms left, it gets 2000.
        const int sock =
            connectTo(address, deadline.earlier(connection.getConnectTimeoutMs()), failure);
        if (sock >= 0) {
            return sock;
        }
    }
    reportHttpError(error, failure);
    return -1;
}

// One send may take only part of the data, so sent marks where the next one goes on. True means
// the kernel has taken all the bytes, not that the server has read them.
bool sendAll(int socket, const char* data, size_t size, const Deadline& deadline,
             HttpError* error) {
    size_t sent = 0;
    while (sent < size) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE,
        // which ends the process by default.
        const ssize_t n = send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = waitFor(socket, POLLOUT, deadline);
            if (ready > 0) {
                continue;
            }
            reportHttpError(error, ready == 0 ? HttpError::Timeout : HttpError::Send);
            return false;
        }
        reportHttpError(error, HttpError::Send);
        return false;
    }
    return true;
}

RefPtr<HttpResponse> receiveResponse(int socket, const HttpConnection& connection,
                                     const Deadline& deadline, HttpError* error) {
    const size_t cap = connection.getMaxReplyBytes();
    std::string reply;
    std::vector<char> block(kReceiveBlock);
    while (true) {
        const ssize_t n = recv(socket, block.data(), block.size(), 0);
        if (n > 0) {
            // The reply never grows past the cap, so the subtraction cannot wrap. With a cap of
            // 20000 and 16384 bytes held, a block of 4000 exceeds the 3616 left and the whole
            // reply is dropped.
            if (static_cast<size_t>(n) > cap - reply.size()) {
                reportHttpError(error, HttpError::TooLarge);
                return RefPtr<HttpResponse>();
            }
            reply.append(block.data(), static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            // A server that closes early ends up here too, with whatever has arrived handed to the
            // parser.
            return HttpResponse::parse(reply, error);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            const int ready = waitFor(socket, POLLIN, deadline);
            if (ready > 0) {
                continue;
            }
            reportHttpError(error, ready == 0 ? HttpError::Timeout : HttpError::Receive);
            return RefPtr<HttpResponse>();
        }
        reportHttpError(error, HttpError::Receive);
        return RefPtr<HttpResponse>();
    }
}

RefPtr<HttpResponse> httpGet(const HttpConnection& connection, const String& path,
                             const HttpFieldList& params, const HttpFieldList& headers,
                             HttpError* error) {
    return request(connection, String("GET"), path, String(), params, headers, error);
}

RefPtr<HttpResponse> httpPost(const HttpConnection& connection, const String& path,
                              const String& body, const HttpFieldList& params,
                              const HttpFieldList& headers, HttpError* error) {
    // Copied because the caller's list is const. The length counts the body's bytes; a caller that
    // passed its own Content-Length would have it sent twice.
    HttpFieldList withLength = headers;
    withLength.push_back(
        HttpField{String("Content-Length"), fromStd(std::to_string(body.length()))});
    return request(connection, String("POST"), path, body, params, withLength, error);
}

RefPtr<HttpResponse> httpPostForm(const HttpConnection& connection, const String& path,
                                  const HttpFieldList& form, const HttpFieldList& params,
                                  const HttpFieldList& headers, HttpError* error) {
    // Only the type is added here; httpPost adds the length, which it can take only from the
    // encoded form.
    HttpFieldList withType = headers;
    withType.push_back(
        HttpField{String("Content-Type"), String("application/x-www-form-urlencoded")});
    return httpPost(connection, path, encodeForm(form), params, withType, error);
}
