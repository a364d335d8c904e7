// The client against tests/net/peer.py, an HTTP server and score service
// written apart from it in Python: its request parser must accept our heads,
// its chunked replies must arrive byte for byte, and its own implementation
// of the score protocol must agree with ours.

#include "net/BloopNet.h"
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto kStartBound = std::chrono::seconds(30);
constexpr auto kStopBound = std::chrono::seconds(10);
constexpr auto kPollStep = std::chrono::milliseconds(20);

// The blank line inside the text would expose a client that looks for the end of the head in the
// wrong place.
const char kPlainText[] = "Plain text from the peer.\r\n\r\nIt has a blank line and ends here.\n";

// What peer.py serves as /chunked.txt.
std::string chunkedContent() {
    std::string data(270000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // i * 131 repeats every 256 bytes, and i >> 8 shifts each repeat by one: byte 0 is 0 and
        // byte 256 is 1. Blocks that were swapped or lost therefore show.
        data[i] = static_cast<char>((i * 131 + (i >> 8)) & 0xff);
    }
    // Blank lines planted deep in the body must not be taken for the end of a head or of the
    // reply. Each replaces four bytes, so the size stays 270000.
    data.replace(1000, 4, "\r\n\r\n");
    data.replace(200000, 4, "\r\n\r\n");
    return data;
}

ScoreFigures vectorFigures() {
    return scoreFiguresOf({12345, 2, 3, 600, 80, 2, 14, 1, 9, 3, 5});
}

std::string text(const String& value) {
    return std::string(value.c_str(), value.length());
}

class PeerTest : public testing::Test {
protected:
    void SetUp() override {
        const char* python = std::getenv("BLOOP_PYTHON3");
        const char* source = std::getenv("BLOOP_SOURCE_DIR");
        const char* home = std::getenv("HOME");
        ASSERT_TRUE(python != nullptr && source != nullptr && home != nullptr)
            << "run through ctest";
        const std::string script = std::string(source) + "/tests/net/peer.py";
        m_portFile = std::string(home) + "/peer-port";
        // A file left by an earlier run would otherwise be read as this peer's port.
        std::remove(m_portFile.c_str());
        m_peer = fork();
        ASSERT_GE(m_peer, 0);
        if (m_peer == 0) {
            // execl returns only on failure. _exit then ends the child without running the exit
            // handlers or flushing the output buffers it inherited from the test process.
            execl(python, python, script.c_str(), "--port", "0", "--port-file", m_portFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + kStartBound;
        while (m_port == 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            // waitpid gives 0 while the child still runs. Any other result fails the test at once,
            // without sitting out the 30 seconds.
            ASSERT_EQ(waitpid(m_peer, &status, WNOHANG), 0) << "peer.py ended before listening";
            std::ifstream in(m_portFile);
            int port = 0;
            // Fails while the file is missing or empty; m_port then stays 0 and the loop tries
            // again.
            if (in >> port) {
                m_port = static_cast<uint16_t>(port);
            } else {
                std::this_thread::sleep_for(kPollStep);
            }
        }
        ASSERT_NE(m_port, 0) << "peer.py wrote no port";
    }

    void TearDown() override {
        // TearDown runs even when SetUp failed. m_peer is -1 if no child was started, and kill(-1)
        // would signal every process the user may signal.
        if (m_peer <= 0) {
            return;
        }
        kill(m_peer, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + kStopBound;
        while (std::chrono::steady_clock::now() < end) {
            // Also collects the exit status, so no zombie is left. A peer that ignores SIGTERM for
            // 10 seconds is killed below, where the wait needs no bound because SIGKILL cannot be
            // caught.
            if (waitpid(m_peer, nullptr, WNOHANG) == m_peer) {
                return;
            }
            std::this_thread::sleep_for(kPollStep);
        }
        kill(m_peer, SIGKILL);
        waitpid(m_peer, nullptr, 0);
    }

    HttpConnection peer() const { return HttpConnection(String("127.0.0.1"), m_port); }

    pid_t m_peer = -1;
    uint16_t m_port = 0;
    std::string m_portFile;
};

TEST_F(PeerTest, PlainTextArrivesWholeWithItsLength) {
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response = httpGet(peer(), String("/plain.txt"), {}, {}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(response->getStatusCode(), 200);
    EXPECT_EQ(response->getBody(), kPlainText);
    EXPECT_EQ(text(response->getHeader(String("content-length"))),
              std::to_string(std::strlen(kPlainText)));
}

TEST_F(PeerTest, ChunkedReplyArrivesByteForByte) {
    HttpError error = HttpError::None;
    const RefPtr<HttpResponse> response = httpGet(peer(), String("/chunked.txt"), {}, {}, &error);
    ASSERT_NE(response, nullptr) << httpErrorName(error);
    EXPECT_EQ(response->getStatusCode(), 200);
    EXPECT_EQ(text(response->getHeader(String("Transfer-Encoding"))), "chunked");
    const std::string expected = chunkedContent();
    // The size is checked first, and the bytes are compared inside EXPECT_TRUE, so that a mismatch
    // does not print two bodies of 270000 bytes.
    ASSERT_EQ(response->getBody().size(), expected.size());
    EXPECT_TRUE(response->getBody() == expected);
}

TEST_F(PeerTest, MissingPageIsA404) {
    const RefPtr<HttpResponse> response = httpGet(peer(), String("/missing"));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->getStatusCode(), 404);
    EXPECT_FALSE(response->isSuccess());
}

TEST_F(PeerTest, ScoreClientAgreesWithTheService) {
    const BloopNet net(peer());
    // Held against a fixed text, so a change in the client's calculation shows here without
    // relying on the service's verdict.
    EXPECT_EQ(text(net.challengeAnswer()), "571286469-1883681348-1013360061-1362908711");
    const ScoreAccount account = net.createAccount();
    EXPECT_EQ(account.userId, 17);
    EXPECT_EQ(account.key, 99);
    EXPECT_TRUE(net.postScore(account, String("Rudy"), vectorFigures()));
    // Blanks, a "+" and non-ASCII bytes all arrive as they were.
    EXPECT_TRUE(net.postScore(account, String("A b+\xc3\xa9"), vectorFigures()));
    // The service checks the key through the check value.
    const ScoreAccount wrongKey = {17, 98};
    // Same user as the account above with the key one lower, and the same name and figures as the
    // accepted post, so only the key can cause the refusal.
    EXPECT_FALSE(net.postScore(wrongKey, String("Rudy"), vectorFigures()));
}

TEST_F(PeerTest, AChangedFigureUnderTheOldCheckIsRefused) {
    const BloopNet net(peer());
    const String answer = net.challengeAnswer();
    const ScoreAccount account = {17, 99};
    const ScoreFigures figures = vectorFigures();
    // Computed once over the unchanged figures and sent with both posts. The forms are built by
    // hand because postScore() takes no check value from its caller. The honest post is the
    // control: it shows that the changed score alone brings the refusal.
    const int32_t check = scoreCheckValue(account.key, String("Rudy"), figures);
    ScoreFigures changed = figures;
    changed.score += 1;
    const String path("/bloop-classic/newgame.php");
    const RefPtr<HttpResponse> honest = httpPostForm(
        peer(), path, scorePostFields(answer, account, check, String("Rudy"), figures));
    const RefPtr<HttpResponse> forged = httpPostForm(
        peer(), path, scorePostFields(answer, account, check, String("Rudy"), changed));
    // A refusal still arrives as a reply; only its body tells it from success.
    ASSERT_NE(honest, nullptr);
    ASSERT_NE(forged, nullptr);
    EXPECT_EQ(honest->getBody(), "OK");
    EXPECT_EQ(forged->getBody(), "ERROR");
}

} // namespace
