/*
 * Plays scripted conversations with a TCP client over the loopback interface, on one background
 * thread. The constructor already listens, start() hands the scripts to the thread, and run()
 * accepts a connection per script and lets play() carry out its steps. The sockets do not block;
 * waiting is done in waitReady(), which also watches a pipe that stop() writes to. Requests and
 * the done flag each have their own mutex, and the counters are atomic. finish() and the
 * destructor both go through stop(), which joins the thread.
 */
#include "tests/net/LoopbackServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTrickleMs = 50;
// Bounds a single wait, not a whole exchange: reading a request starts it afresh for each block,
// and sending does so for each stall. Trickle uses it for the step as a whole.
constexpr int kWaitBoundMs = 10000;
// Longer than any test waits for a client.
constexpr int kAcceptBoundMs = 60000;

// Reads errno, so it has to be called before anything else can change it. It ends the whole test
// process, not just the running test.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "LoopbackServer: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

// Returns 0 when the header is absent or has no number. The line break in the search text keeps a
// name such as X-Content-Length from matching. The 17 skips that text: 2 for the line break, 14
// for the name and 1 for the colon; strtoull then passes over blanks and stops at the first
// non-digit.
size_t contentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    return static_cast<size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

} // namespace

LoopbackServer::Step LoopbackServer::readRequest() {
    return Step{Step::ReadRequest, "", 0, 0};
}

LoopbackServer::Step LoopbackServer::send(const std::string& bytes, size_t pieceSize, int delayMs) {
    return Step{Step::Send, bytes, pieceSize, delayMs};
}

LoopbackServer::Step LoopbackServer::trickle() {
    return Step{Step::Trickle, "", 0, 0};
}

LoopbackServer::Step LoopbackServer::silence() {
    return Step{Step::Silence, "", 0, 0};
}

LoopbackServer::Step LoopbackServer::reset() {
    return Step{Step::Reset, "", 0, 0};
}

LoopbackServer::Script LoopbackServer::answer(const std::string& reply) {
    // Closing is not a step: run() closes the socket when the script is over.
    return Script{readRequest(), send(reply)};
}

LoopbackServer::LoopbackServer() {
    // The byte that stop() writes is never read, so the pipe stays readable and every later poll
    // returns at once.
    if (pipe2(m_wake, O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    // Non-blocking, because a connection can vanish between poll and accept, and because stop()
    // empties the queue by accepting until nothing is left.
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0) {
        fail("socket");
    }
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0) {
        fail("bind");
    }
    socklen_t length = sizeof address;
    if (getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("getsockname");
    }
    m_port = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    // The thread must be joined before the descriptors it polls are closed.
    stop();
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
}

void LoopbackServer::start(const std::vector<Script>& scripts) {
    // The thread gets its own copy of the scripts, so the caller's vector may go away.
    m_thread = std::thread(&LoopbackServer::run, this, scripts);
}

bool LoopbackServer::finish(int boundMs) {
    bool finished = false;
    {
        // The lock is released before stop(), as run() needs this mutex for its last step and
        // stop() joins it; holding on would deadlock. The result is taken before stop() too, since
        // a stopped run() also sets m_done.
        std::unique_lock<std::mutex> lock(m_doneMutex);
        finished = m_doneSignal.wait_for(lock, std::chrono::milliseconds(boundMs),
                                         [this] { return m_done; });
    }
    stop();
    return finished;
}

void LoopbackServer::stop() {
    // Only the first call writes to the pipe, so the destructor may follow finish(). The flag is
    // set before the byte wakes the thread.
    if (!m_stopping.exchange(true)) {
        const char byte = 1;
        if (write(m_wake[1], &byte, 1) != 1) {
            fail("write");
        }
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Whatever the client connected but the thread never accepted.
    while (true) {
        // The thread is joined by now, so nobody else accepts. Counting the leftovers lets a test
        // notice a client that connected more often than there are scripts.
        const int pending = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (pending < 0 && errno == EINTR) {
            continue;
        }
        if (pending < 0) {
            break;
        }
        ++m_connections;
        close(pending);
    }
}

std::vector<std::string> LoopbackServer::requests() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::waitReady(int socket, short events, int ms) {
    // A fixed end, so that interrupted polls do not lengthen the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd entries[2] = {{m_wake[0], POLLIN, 0}, {socket, events, 0}};
        // A negative timeout would make poll wait forever, hence the floor of 0. With socket -1
        // only the pipe is watched, which makes this a sleep that stop() can cut short.
        const int rc = poll(entries, socket >= 0 ? 2 : 1, left.count() > 0 ? int(left.count()) : 0);
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc < 0) {
            fail("poll");
        }
        if (entries[0].revents != 0) {
            return false;
        }
        // Errors and hang-ups count as ready as well; the caller's next recv or send finds out
        // which it was.
        if (socket >= 0 && entries[1].revents != 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
    }
    return false;
}

bool LoopbackServer::sendAll(int socket, const char* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        // The :: is needed because plain send would find the class's own step builder.
        // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE that would
        // kill the test process.
        const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitReady(socket, POLLOUT, kWaitBoundMs)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

void LoopbackServer::readRequest(int socket) {
    std::string request;
    // npos is the largest size, so the loop keeps reading until the end of the head is found and
    // the true size is known.
    size_t wanted = std::string::npos;
    char block[65536];
    while (request.size() < wanted && waitReady(socket, POLLIN, kWaitBoundMs)) {
        const ssize_t n = recv(socket, block, sizeof block, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        request.append(block, static_cast<size_t>(n));
        // Searched in the whole request, since the blank line may be split between two blocks.
        // With the blank line at 40 and a Content-Length of 5, wanted becomes 40 + 4 + 5 = 49.
        const size_t headEnd = request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos) {
            wanted = headEnd + 4 + contentLength(request.substr(0, headEnd));
        }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Stored even if the client closed early or the wait ran out, so each ReadRequest step played
    // adds one entry, perhaps cut short or empty.
    m_requests.push_back(request);
}

void LoopbackServer::play(int socket, const Script& script) {
    // Trickle, Silence and Reset return from here, as does a failed send, so steps after them are
    // not played.
    for (const Step& step : script) {
        switch (step.kind) {
        case Step::ReadRequest:
            readRequest(socket);
            break;
        case Step::Send: {
            // Ten bytes with a pieceSize of 4 go out as 4, 4 and 2. Empty bytes make piece 0, but
            // then the loop body never runs.
            const size_t piece = step.pieceSize == 0 ? step.bytes.size() : step.pieceSize;
            for (size_t at = 0; at < step.bytes.size(); at += piece) {
                if (step.delayMs > 0) {
                    waitReady(-1, 0, step.delayMs);
                }
                const size_t size = std::min(piece, step.bytes.size() - at);
                if (m_stopping.load() || !sendAll(socket, step.bytes.data() + at, size)) {
                    return;
                }
            }
            break;
        }
        case Step::Trickle: {
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitBoundMs);
            while (std::chrono::steady_clock::now() < end) {
                if (!sendAll(socket, "a", 1)) {
                    ++m_clientCloses;
                    return;
                }
                // This wait is both the pause between bytes and the watch for a close, which shows
                // as readable with recv giving 0 or an error. Bytes the client sends are thrown
                // away one at a time.
                if (waitReady(socket, POLLIN, kTrickleMs)) {
                    char byte;
                    if (recv(socket, &byte, 1, 0) <= 0) {
                        ++m_clientCloses;
                        return;
                    }
                }
                if (m_stopping.load()) {
                    return;
                }
            }
            return;
        }
        case Step::Silence:
            // Request bytes still unread would end this step at once and count no close, so a
            // ReadRequest has to come first if the client sends one.
            if (waitReady(socket, POLLIN, kWaitBoundMs)) {
                char byte;
                if (recv(socket, &byte, 1, 0) <= 0) {
                    ++m_clientCloses;
                }
            }
            return;
        case Step::Reset: {
            // Once the client is sending, so that it meets the reset in its
            // send and not already while connecting.
            waitReady(socket, POLLIN, kWaitBoundMs);
            // On, with a linger time of 0: the close in run() then sends a reset instead of an
            // orderly end.
            const linger abort = {1, 0};
            setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return;
        }
        }
    }
}

void LoopbackServer::run(std::vector<Script> scripts) {
    // Signals a test raises (SIGALRM) are meant for the client's thread.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (const Script& script : scripts) {
        int socket = -1;
        // Goes round again when the connection was gone before it could be accepted, with a fresh
        // bound each time.
        while (socket < 0 && waitReady(m_listener, POLLIN, kAcceptBoundMs)) {
            socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (socket < 0 && errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) {
                fail("accept4");
            }
        }
        if (socket < 0) {
            break;
        }
        ++m_connections;
        play(socket, script);
        close(socket);
    }
    // Reached after a stop or an accept that timed out, too. Setting the flag under the mutex
    // keeps finish() from missing the signal between its check and its sleep.
    const std::lock_guard<std::mutex> lock(m_doneMutex);
    m_done = true;
    m_doneSignal.notify_all();
}
