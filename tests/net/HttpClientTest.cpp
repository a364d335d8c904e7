// The HTTP client: the texts it builds, the bytes a server receives, and
// what it makes of servers that misbehave, each played by a LoopbackServer.

#include "net/HttpClient.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/ScriptedResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A steady clock, so that setting the system's time cannot bend the measured durations.
typedef std::chrono::steady_clock Clock;

// The limit of the cases that wait out a time-out.
constexpr uint32_t kShortMs = 300;
// Far longer than any case takes; it only stops a hang.
constexpr auto kHangBound = std::chrono::seconds(10);

const char kLoopback[] = "127.0.0.1";
// A complete reply: the length of 5 matches "hello", so the client can tell where the body ends.
const char kOkReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

std::string text(const String& value) {
    return std::string(value.c_str(), value.length());
}

HttpConnection loopback(uint16_t port) {
    return HttpConnection(String(kLoopback), port);
}

// Both limits are cut to kShortMs, so a case ends soon whether it hangs while connecting or while
// waiting for the reply.
HttpConnection shortLimits(const String& host, uint16_t port) {
    HttpConnection connection(host, port);
    connection.setConnectTimeoutMs(kShortMs);
    connection.setRequestTimeoutMs(kShortMs);
    return connection;
}

// A port that was bound a moment ago and is closed now.
uint16_t closedPort() {
    // The port left at 0 by the memset lets the system pick a free one, and getsockname reads back
    // which it was. The socket never listens and is closed before the number is returned, so a
    // connection to it is refused.
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(sock);
    // The address holds the port in network byte order.
    return ntohs(address.sin_port);
}

// Reading the directory opens a descriptor that appears in the list too. It takes the lowest free
// number, so two lists agree when nothing was left open between them. They are sorted because a
// directory has no promised order.
std::vector<std::string> openDescriptors() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UrlEncode, SafeCharactersStayAndTheRestArePercentEncoded) {
    const char safe[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$-_.+!*'()";
    // 26 small and 26 capital letters, 10 digits and 10 signs. The count guards the list itself
    // against a lost character.
    ASSERT_EQ(std::strlen(safe), 72u);
    EXPECT_EQ(text(urlEncode(String(safe))), safe);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" ", "%20"},    {"\n", "%0a"},
        {"\xe9", "%e9"}, {",", "%2c"},
        {"~", "%7e"},    {"&=?#%", "%26%3d%3f%23%25"},
        {"a+b", "a+b"},  {"A b+\xc3\xa9", "A%20b+%c3%a9"},
        {"", ""},
    };
    // Encoding goes byte by byte, so the lone "\xe9", which is not valid UTF-8, still becomes %e9.
    // The hex digits are lower case, and the tilde is not among the safe characters.
    for (const auto& c : cases) {
        EXPECT_EQ(text(urlEncode(String(c.in))), c.out) << c.in;
    }
}

TEST(RequestText, UrlHeadersAndHead) {
    // Without fields there is no question mark. With them, the ampersand inside "d&e" becomes %26
    // and cannot be taken for the start of another field.
    EXPECT_EQ(text(buildUrl(String("/p"), {})), "/p");
    EXPECT_EQ(
        text(buildUrl(String("/p"), {{String("x"), String("a b")}, {String("y"), String("d&e")}})),
        "/p?x=a%20b&y=d%26e");
    EXPECT_EQ(text(formatHeaderLines({})), "");
    // A header with an empty value still gets its line, with the space after the colon.
    EXPECT_EQ(text(formatHeaderLines({{String("A"), String("1")}, {String("B"), String("")}})),
              "A: 1\r\nB: \r\n");
    // The port is written in the Host line even when it is 80, and the caller's headers come after
    // the client's own Host and Connection lines.
    const HttpConnection port80(String("scores.example"), 80);
    EXPECT_EQ(text(buildRequestHead(port80, String("GET"), String("/c"), {},
                                    {{String("Accept"), String("*/*")}})),
              "GET /c HTTP/1.1\r\nHost: scores.example:80\r\nConnection: close\r\n"
              "Accept: */*\r\n\r\n");
}

TEST(HttpNetwork, GetSendsThisExactHead) {
    LoopbackServer server;
    server.start({LoopbackServer::answer(kOkReply)});
    // Starts as an error on purpose: a success must set it to None, not merely leave it alone.
    HttpError error = HttpError::Timeout;
    const RefPtr<HttpResponse> response =
        httpGet(loopback(server.port()), String("/page"), {{String("q"), String("a b")}},
                {{String("Accept"), String("text/plain")}}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(error, HttpError::None);
    EXPECT_EQ(response->getBody(), "hello");
    ASSERT_TRUE(server.finish());
    const std::string port = std::to_string(server.port());
    ASSERT_EQ(server.requests().size(), 1u);
    // The whole request is compared, so an added, missing or reordered header fails the test.
    EXPECT_EQ(server.requests()[0], "GET /page?q=a%20b HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                        "\r\nConnection: close\r\nAccept: text/plain\r\n\r\n");
}

TEST(HttpNetwork, FormPostSendsTypeThenLengthThenBody) {
    LoopbackServer server;
    server.start({LoopbackServer::answer(kOkReply)});
    HttpError error = HttpError::Timeout;
    const RefPtr<HttpResponse> response = httpPostForm(
        loopback(server.port()), String("/form"), {{String("x"), String("1")}}, {}, {}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    ASSERT_TRUE(server.finish());
    const std::string port = std::to_string(server.port());
    ASSERT_EQ(server.requests().size(), 1u);
    // The length of 3 counts the encoded body "x=1". The type and length lines follow Connection:
    // close.
    EXPECT_EQ(server.requests()[0], "POST /form HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                        "\r\nConnection: close\r\n"
                                        "Content-Type: application/x-www-form-urlencoded\r\n"
                                        "Content-Length: 3\r\n\r\nx=1");
}

// One row of the table of failures: what the server plays, how the client is set up, and what must
// come of it.
struct FailingCase {
    const char* name;
    std::vector<LoopbackServer::Script> scripts;
    // A function and not a finished connection, because the port is known only once the row's
    // server has started.
    std::function<HttpConnection(uint16_t port)> connection;
    String path;
    HttpFieldList headers;
    HttpError expected;
    // -1: not counted.
    int connections;
    // The case waits out the 300 ms limit.
    bool waitsOutLimit;
    // Further checks for this row, run after the server has finished; nullptr when there are none.
    std::function<void(const LoopbackServer&)> check;
};

// The lambdas hold the resolvers by RefPtr, so these live on after this function returns, for as
// long as the rows do.
std::vector<FailingCase> failingCases() {
    const auto shortLoopback = [](uint16_t port) { return shortLimits(String(kLoopback), port); };
    const auto anyLoopback = [](uint16_t port) { return loopback(port); };
    // Stays inside its look-up until unblock() is called.
    const RefPtr<ScriptedResolver> blocking =
        RefPtr<ScriptedResolver>::adopt(new ScriptedResolver({kLoopback}, true));
    const RefPtr<ScriptedResolver> counting =
        RefPtr<ScriptedResolver>::adopt(new ScriptedResolver({kLoopback}));
    // Chunk sizes are hexadecimal: the row that sends "10" and then "abc" promises 16 bytes and
    // closes after 3.
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string okHead = "HTTP/1.1 200 OK\r\n";
    std::string headerLines = okHead;
    // Each filler line is 10 + 1000 + 2 = 1012 bytes, so about 2073 of them pass 2 MiB. The blank
    // line after the loop completes the head, which leaves its size as the only thing to refuse.
    while (headerLines.size() < 2 * 1024 * 1024) {
        headerLines += "X-Filler: " + std::string(1000, 'f') + "\r\n";
    }
    headerLines += "\r\n";
    const String path("/p");
    return {
        {"connect to a closed port",
         {},
         [](uint16_t) { return shortLimits(String(kLoopback), closedPort()); },
         path,
         {},
         HttpError::Connect,
         0,
         false,
         nullptr},
        {"silence",
         {{LoopbackServer::readRequest(), LoopbackServer::silence()}},
         shortLoopback,
         path,
         {},
         HttpError::Timeout,
         1,
         true,
         [](const LoopbackServer& server) { EXPECT_EQ(server.clientCloses(), 1); }},
        {"a byte every 50 ms",
         {{LoopbackServer::readRequest(), LoopbackServer::send(okHead), LoopbackServer::trickle()}},
         shortLoopback,
         path,
         {},
         HttpError::Timeout,
         1,
         true,
         nullptr},
        {"a resolver that blocks",
         {},
         [blocking](uint16_t port) {
             // The host has to be a name, since a numeric address would not reach the resolver at
             // all.
             HttpConnection connection = shortLimits(String("slow.test"), port);
             connection.setResolver(blocking);
             return connection;
         },
         path,
         {},
         HttpError::Timeout,
         0,
         true,
         [blocking](const LoopbackServer&) {
             // The client gave up while the name was still being looked up.
             EXPECT_EQ(blocking->calls(), 1);
             // This must be read before unblock(): zero returns proves that the client's time
             // limit also covers the look-up. Afterwards the row waits for the look-up to end, so
             // that it does not run on into the rows that follow.
             EXPECT_EQ(blocking->returns(), 0);
             blocking->unblock();
             EXPECT_TRUE(blocking->waitForReturns(1, 10000));
         }},
        {"close without a word",
         {{LoopbackServer::readRequest()}},
         anyLoopback,
         path,
         {},
         HttpError::Malformed,
         1,
         false,
         nullptr},
        {"close short of the Content-Length",
         {{LoopbackServer::readRequest(),
           LoopbackServer::send(okHead + "Content-Length: 10\r\n\r\nabc")}},
         anyLoopback,
         path,
         {},
         HttpError::Receive,
         1,
         false,
         nullptr},
        {"close inside a chunk",
         {{LoopbackServer::readRequest(), LoopbackServer::send(chunkedHead + "10\r\nabc")}},
         anyLoopback,
         path,
         {},
         HttpError::Malformed,
         1,
         false,
         nullptr},
        {"100 KiB against a 64 KiB cap",
         {{LoopbackServer::readRequest(),
           LoopbackServer::send(okHead + "\r\n" + std::string(100 * 1024, 'b'))}},
         [](uint16_t port) {
             // The reply carries no Content-Length, so nothing announces its 102400 bytes; the
             // client has to notice the cap of 65536 while it reads.
             HttpConnection connection = loopback(port);
             connection.setMaxReplyBytes(64 * 1024);
             return connection;
         },
         path,
         {},
         HttpError::TooLarge,
         1,
         false,
         nullptr},
        {"2 MiB of header lines",
         {{LoopbackServer::readRequest(), LoopbackServer::send(headerLines)}},
         anyLoopback,
         path,
         {},
         HttpError::TooLarge,
         1,
         false,
         nullptr},
        {"CR in the path",
         {},
         anyLoopback,
         String("/a\rb"),
         {},
         HttpError::BadRequest,
         0,
         false,
         nullptr},
        {"LF in the path",
         {},
         anyLoopback,
         String("/a\nGET /b"),
         {},
         HttpError::BadRequest,
         0,
         false,
         nullptr},
        {"CR LF in a header value",
         {},
         anyLoopback,
         path,
         {{String("X-A"), String("1\r\nX-Injected: 2")}},
         HttpError::BadRequest,
         0,
         false,
         nullptr},
        {"LF in a header name",
         {},
         anyLoopback,
         path,
         {{String("X\nB"), String("1")}},
         HttpError::BadRequest,
         0,
         false,
         nullptr},
        {"no host",
         {},
         [counting](uint16_t port) {
             // With a resolver set, the zero calls checked below show that an empty host is
             // refused before any look-up.
             HttpConnection connection(String(), port);
             connection.setResolver(counting);
             return connection;
         },
         path,
         {},
         HttpError::NoHost,
         0,
         false,
         [counting](const LoopbackServer&) { EXPECT_EQ(counting->calls(), 0); }},
    };
}

TEST(HttpNetwork, FailingTableLeavesNoDescriptorOpen) {
    // Taken before the first row, so a descriptor left open by any row shows in the comparison at
    // the end.
    const std::vector<std::string> before = openDescriptors();
    for (const FailingCase& row : failingCases()) {
        SCOPED_TRACE(row.name);
        LoopbackServer server;
        // Rows without scripts start a server too: its port feeds the connection, and its count
        // shows that nobody connected.
        server.start(row.scripts);
        // Made before the clock starts, so setting up the connection is not part of the measured
        // time.
        const HttpConnection connection = row.connection(server.port());
        HttpError error = HttpError::None;
        const Clock::time_point start = Clock::now();
        const RefPtr<HttpResponse> response =
            httpGet(connection, row.path, {}, row.headers, &error);
        const Clock::duration took = Clock::now() - start;
        EXPECT_EQ(response, nullptr);
        // Compared by name, so a failure prints words instead of numbers.
        EXPECT_STREQ(httpErrorName(error), httpErrorName(row.expected));
        // The lower bound shows that the limit was really waited out. In the 50 ms row bytes keep
        // arriving and the request still ends in Timeout, so the limit runs over the whole request
        // and does not start again with each byte.
        if (row.waitsOutLimit) {
            EXPECT_GE(took, std::chrono::milliseconds(kShortMs));
        }
        EXPECT_LT(took, kHangBound);
        EXPECT_TRUE(server.finish());
        if (row.connections >= 0) {
            EXPECT_EQ(server.connectionCount(), row.connections);
        }
        // A row's nullptr makes an empty function, which must not be called.
        if (row.check) {
            row.check(server);
        }
    }
    // By now each row's server, connection and response have gone out of scope, so whatever is
    // left over was leaked.
    EXPECT_EQ(openDescriptors(), before);
}

TEST(HttpNetwork, HeadSentAByteAtATime) {
    LoopbackServer server;
    // One byte per send, so the status line, the CR LF pairs and the length can each reach the
    // client in pieces and have to be put together across reads.
    server.start({{LoopbackServer::readRequest(), LoopbackServer::send(kOkReply, 1, 5)}});
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response =
        httpGet(loopback(server.port()), String("/"), {}, {}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(response->getStatusCode(), 200);
    EXPECT_EQ(response->getBody(), "hello");
    EXPECT_TRUE(server.finish());
}

// The one kind of variable that standard C++ has long let a signal handler share with the code it
// interrupts.
volatile sig_atomic_t g_alarms = 0;

void onAlarm(int) {
    g_alarms = g_alarms + 1;
}

TEST(HttpNetwork, SlowReplyWhileSignalsInterruptEveryCall) {
    // The handler goes in before the timer starts, because the default action of SIGALRM ends the
    // process.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onAlarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: every blocking call sees EINTR
    struct sigaction previous;
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    // Interval first, then the first delay, each 10000 microseconds: an alarm after 10 ms and
    // every 10 ms from then on.
    const itimerval every10ms = {{0, 10000}, {0, 10000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every10ms, nullptr), 0);

    LoopbackServer server;
    const std::string reply = std::string(kOkReply);
    // The 43 bytes go out in pieces of at most 4, with pauses between them, so alarms can strike
    // while the client waits for more.
    server.start({{LoopbackServer::readRequest(), LoopbackServer::send(reply, 4, 20)}});
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response =
        httpGet(loopback(server.port()), String("/"), {}, {}, &error);

    // Undone in reverse order, the timer before the handler, so no late alarm meets the default
    // action. It also comes before the first ASSERT on the response, which would leave the test
    // with the timer still running.
    const itimerval off = {{0, 0}, {0, 0}};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(response->getBody(), "hello");
    // Without at least one alarm the test would have shown nothing about interrupted calls.
    EXPECT_GT(g_alarms, 0);
    EXPECT_TRUE(server.finish());
}

TEST(HttpNetwork, EachResolvedAddressIsTriedInTurn) {
    LoopbackServer server;
    server.start({LoopbackServer::answer(kOkReply)});
    // Nothing listens on ::1 at the server's port (or there is no IPv6).
    const RefPtr<ScriptedResolver> resolver =
        RefPtr<ScriptedResolver>::adopt(new ScriptedResolver({"::1", kLoopback}));
    // The failed first address must not end the request: the client goes on to the second from the
    // same look-up, which is why the resolver is called only once.
    HttpConnection connection(String("twice.test"), server.port());
    connection.setResolver(resolver);
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response = httpGet(connection, String("/"), {}, {}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(response->getBody(), "hello");
    EXPECT_EQ(resolver->calls(), 1);
    EXPECT_TRUE(server.finish());
    ASSERT_EQ(server.requests().size(), 1u);
    // The Host line carries the name that was asked for, not the address that answered.
    EXPECT_NE(
        server.requests()[0].find("\r\nHost: twice.test:" + std::to_string(server.port()) + "\r\n"),
        std::string::npos);
}

TEST(HttpNetwork, NumericHostNeverReachesTheResolver) {
    LoopbackServer server;
    server.start({LoopbackServer::answer(kOkReply)});
    // It has no address to give, so a client that relied on it could not connect.
    const RefPtr<ScriptedResolver> resolver =
        RefPtr<ScriptedResolver>::adopt(new ScriptedResolver({}));
    HttpConnection connection = loopback(server.port());
    connection.setResolver(resolver);
    EXPECT_NE(httpGet(connection, String("/")), nullptr);
    EXPECT_EQ(resolver->calls(), 0);
    EXPECT_TRUE(server.finish());
}

// Writing to a connection the peer has reset raises SIGPIPE, which by default ends the process.
// The request is therefore made in a child, where such an end can be observed without taking the
// test run along.
TEST(HttpNetwork, PostToAPeerThatResetsFailsWithoutSigpipe) {
    LoopbackServer server;
    server.start({{LoopbackServer::reset()}});
    // 4 MiB, so large that the client is normally still sending when the reset arrives.
    const String body(std::string(4 * 1024 * 1024, 'x').c_str());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Restores the default action in case the parent ignores the signal; an inherited SIG_IGN
        // would hide a missing guard in the client.
        signal(SIGPIPE, SIG_DFL);
        HttpError error = HttpError::None;
        const RefPtr<HttpResponse> response =
            httpPost(loopback(server.port()), String("/upload"), body, {}, {}, &error);
        // _exit leaves without running the exit handlers copied from the parent. The status is 0
        // for the expected Send error and otherwise 10 plus the error's number, so a wrong result
        // cannot look like success.
        _exit(response == nullptr && error == HttpError::Send ? 0 : 10 + static_cast<int>(error));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Has to come first: the exit status below means something only if the child ended by itself
    // and not by a signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // Takes the 10 off again to name the error the child saw.
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "error " << httpErrorName(static_cast<HttpError>(WEXITSTATUS(status) - 10));
    EXPECT_TRUE(server.finish());
}

} // namespace
