// The score protocol's vectors and number reading, and the score client
// against scripted replies of a LoopbackServer.

#include "net/BloopNet.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/ScriptedResolver.h"

#include <gtest/gtest.h>

namespace {

// These are the same four numbers the scripted "1 2 3 4" replies carry, so an answer worked out
// over a connection can be compared with kVectorAnswer. Change them and the answer, the chalcode
// in kVectorPost and those replies must follow.
const int32_t kVectorChallenge[4] = {1, 2, 3, 4};
const char kVectorAnswer[] = "571286469-1883681348-1013360061-1362908711";
// The form is compared byte for byte, so the order of its fields is part of the check. Its user is
// kVectorAccount's 17. Its pass is what scoreCheckValue gives for key 99, "Rudy" and
// kVectorFigures; the 99 itself is not sent.
const char kVectorPost[] =
    "chalcode=571286469-1883681348-1013360061-1362908711&user=17&pass=2136431099&name=Rudy"
    "&score=12345&mode=2&diff=3&gameTime=600&bloopsUsed=80&magicBloops=2&dropCount=14"
    "&skullDropCount=1&bounceCount=9&gameStreak=3&dropStreak=5";

// Goes by length() and not by a closing NUL, so a zero byte inside the value would show up in a
// comparison.
std::string text(const String& value) {
    return std::string(value.c_str(), value.length());
}

// The eleven figures stand in the order of the form's fields from score to dropStreak: 12345 is
// the score, 2 the mode, 3 the diff, 600 the gameTime, and so on.
const ScoreFigures kVectorFigures = scoreFiguresOf({12345, 2, 3, 600, 80, 2, 14, 1, 9, 3, 5});
const ScoreAccount kVectorAccount = {17, 99};

// The Content-Length is counted from the body, so a failing row fails for its status or its text
// and not for its framing. The reason phrase is the same for 200 and 404; only the number may
// matter to the client.
std::string reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Whatever\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Needs a request whose head is complete: the body starts four bytes after the start of the blank
// line's "\r\n\r\n".
std::string bodyOf(const std::string& request) {
    return request.substr(request.find("\r\n\r\n") + 4);
}

std::string requestLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

BloopNet clientOf(const LoopbackServer& server) {
    return BloopNet(HttpConnection(String("127.0.0.1"), server.port()));
}

TEST(ScoreProtocol, Vectors) {
    EXPECT_EQ(text(challengeAnswerFor(kVectorChallenge)), kVectorAnswer);
    const int32_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(text(challengeAnswerFor(zeros)), "2045566682418394658-50629633-105891895");
    // Minus one and both ends of the int32_t range, where signs and wrapping arithmetic would show
    // a difference.
    const int32_t extremes[4] = {-1, 2147483647, INT32_MIN, 12345};
    EXPECT_EQ(text(challengeAnswerFor(extremes)), "-1772430912576684021452851541327231924");

    // The same inputs as in kVectorPost, so this number is also its pass field.
    EXPECT_EQ(scoreCheckValue(99, String("Rudy"), kVectorFigures), 2136431099);
    EXPECT_EQ(scoreCheckValue(-1, String(""), ScoreFigures()), 909472637);
    // The name holds a space, a plus and two bytes above 127. The check value is pinned for these
    // raw bytes, not for the percent-encoded form that is posted.
    EXPECT_EQ(scoreCheckValue(305419896, String("A b+\xc3\xa9"),
                              scoreFiguresOf({-1, 2147483647, INT32_MIN, 0, 1, 2, 3, 4, 5, 6, 7})),
              959300259);
}

// Whatever follows the wanted numbers is ignored, but each number must be whole: 2147483647 is
// read and 2147483648 is refused, "1-2" lacks the space between two numbers, and in "- 1" the sign
// stands apart from its digit.
TEST(ScoreProtocol, LeadingInts) {
    const struct {
        const char* text;
        int count;
        bool ok;
        std::vector<int32_t> values;
    } cases[] = {
        {"1 2 3 4", 4, true, {1, 2, 3, 4}},
        {"\n\t 1  2\r\n3 4 and the rest", 4, true, {1, 2, 3, 4}},
        {"+5 -6", 2, true, {5, -6}},
        {"2147483647 -2147483648", 2, true, {2147483647, INT32_MIN}},
        {"17 99\n", 2, true, {17, 99}},
        {"1 2 3", 4, false, {}},
        {"1 2 three 4", 4, false, {}},
        {"2147483648 1", 2, false, {}},
        {"-2147483649 1", 2, false, {}},
        {"99999999999999999999999 1", 2, false, {}},
        {"1-2", 2, false, {}},
        {"- 1 2", 2, false, {}},
        {"", 1, false, {}},
    };
    for (const auto& c : cases) {
        // Four places hold the largest count in the table.
        int32_t values[4] = {0, 0, 0, 0};
        EXPECT_EQ(parseLeadingInts(c.text, c.count, values), c.ok) << c.text;
        // Only a successful read promises values; what a failed one leaves in the array is not
        // checked.
        if (c.ok) {
            EXPECT_EQ(std::vector<int32_t>(values, values + c.count), c.values) << c.text;
        }
    }
}

// The last row has a good status and a good body, yet a header line without a colon spoils the
// whole reply. A failure shows as an empty answer.
TEST(BloopNetChallenge, AnswersOnlyFourLeadingNumbersOfA2xxReply) {
    const struct {
        std::string reply;
        const char* answer;
    } cases[] = {
        {reply(200, "1 2 3 4"), kVectorAnswer},
        {reply(200, "1 2 3 4\n"), kVectorAnswer},
        {reply(200, "1 2 three 4"), ""},
        {reply(404, "1 2 3 4"), ""},
        {"HTTP/1.1 200 OK\r\nbroken header\r\n\r\n1 2 3 4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server;
        server.start({LoopbackServer::answer(c.reply)});
        EXPECT_EQ(text(clientOf(server).challengeAnswer()), c.answer);
        EXPECT_TRUE(server.finish());
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(requestLine(server.requests()[0]), "GET /bloop-classic/challenge.php HTTP/1.1");
    }
}

TEST(BloopNetPost, NoChallengeAnswerMeansNothingIsPosted) {
    LoopbackServer server;
    // The second answer would accept a post if one came, so a count of one connection shows that
    // the client itself stopped after the 404.
    server.start(
        {LoopbackServer::answer(reply(404, "")), LoopbackServer::answer(reply(200, "OK"))});
    EXPECT_FALSE(clientOf(server).postScore(kVectorAccount, String("Rudy"), kVectorFigures));
    server.stop();
    EXPECT_EQ(server.connectionCount(), 1);
}

// The body must be exactly "ERROR" to mean failure: "ERRORS", "ERROR\n" and even an empty body
// count as posted. The last row ends before the blank line that closes the head, so it is no reply
// at all.
TEST(BloopNetPost, OnlyA2xxReplyThatIsNotExactlyErrorCounts) {
    const struct {
        std::string reply;
        bool posted;
    } cases[] = {
        {reply(200, "OK"), true},       {reply(200, "ERRORS"), true}, {reply(200, "ERROR\n"), true},
        {reply(200, ""), true},         {reply(200, "ERROR"), false}, {reply(500, "OK"), false},
        {"HTTP/1.1 200 OK\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server;
        // The first script always lets the challenge succeed, so the outcome depends on the second
        // reply alone.
        server.start(
            {LoopbackServer::answer(reply(200, "1 2 3 4")), LoopbackServer::answer(c.reply)});
        EXPECT_EQ(clientOf(server).postScore(kVectorAccount, String("Rudy"), kVectorFigures),
                  c.posted);
        EXPECT_TRUE(server.finish());
        // The challenge and the post each use a connection of their own, and a refused post is not
        // tried again.
        EXPECT_EQ(server.connectionCount(), 2);
    }
}

TEST(BloopNetPost, PostsTheVectorFormAfterTheChallenge) {
    LoopbackServer server;
    server.start(
        {LoopbackServer::answer(reply(200, "1 2 3 4")), LoopbackServer::answer(reply(200, "OK"))});
    EXPECT_TRUE(clientOf(server).postScore(kVectorAccount, String("Rudy"), kVectorFigures));
    EXPECT_TRUE(server.finish());
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requestLine(requests[0]), "GET /bloop-classic/challenge.php HTTP/1.1");
    EXPECT_EQ(requestLine(requests[1]), "POST /bloop-classic/newgame.php HTTP/1.1");
    EXPECT_EQ(bodyOf(requests[1]).size(), 222u);
    EXPECT_EQ(bodyOf(requests[1]), kVectorPost);
}

TEST(BloopNetPost, NameIsPercentEncodedWithPlusKept) {
    LoopbackServer server;
    server.start(
        {LoopbackServer::answer(reply(200, "1 2 3 4")), LoopbackServer::answer(reply(200, "OK"))});
    // A space becomes %20 and a plus stays a plus. The two bytes of the accented letter are
    // encoded one by one, in lower-case hex.
    EXPECT_TRUE(clientOf(server).postScore(kVectorAccount, String("A b+\xc3\xa9"), kVectorFigures));
    EXPECT_TRUE(server.finish());
    ASSERT_EQ(server.requests().size(), 2u);
    // The ampersands on both sides pin where the value begins and ends. The rest of the form is
    // left out, since its pass depends on the name too.
    EXPECT_NE(bodyOf(server.requests()[1]).find("&name=A%20b+%c3%a9&"), std::string::npos);
}

// It is both numbers or neither: "17" alone gives 0 and 0, not user 17 without a key. The same
// goes for a number too large for int32_t and for a status outside 2xx.
TEST(BloopNetAccount, ReadsUserAndKeyOrGivesNone) {
    const struct {
        std::string reply;
        int32_t userId;
        int32_t key;
    } cases[] = {
        {reply(200, "17 99"), 17, 99},
        {reply(200, "17 99 more"), 17, 99},
        {reply(200, "17"), 0, 0},
        {reply(200, "garbage"), 0, 0},
        {reply(200, "99999999999 1"), 0, 0},
        {reply(403, "17 99"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server;
        server.start(
            {LoopbackServer::answer(reply(200, "1 2 3 4")), LoopbackServer::answer(c.reply)});
        const ScoreAccount account = clientOf(server).createAccount();
        EXPECT_EQ(account.userId, c.userId);
        EXPECT_EQ(account.key, c.key);
        EXPECT_EQ(account.isValid(), c.userId != 0);
        EXPECT_TRUE(server.finish());
        ASSERT_EQ(server.requests().size(), 2u);
        EXPECT_EQ(requestLine(server.requests()[1]), "POST /bloop-classic/newacct.php HTTP/1.1");
        EXPECT_EQ(bodyOf(server.requests()[1]), std::string("chalcode=") + kVectorAnswer);
    }
}

// Unlike postScore, createAccount goes on when the challenge fails: the 503 leaves the answer
// empty, and the form is sent with an empty chalcode.
TEST(BloopNetAccount, PostsEvenWithoutAnAnswer) {
    LoopbackServer server;
    server.start(
        {LoopbackServer::answer(reply(503, "")), LoopbackServer::answer(reply(200, "17 99"))});
    const ScoreAccount account = clientOf(server).createAccount();
    EXPECT_EQ(account.userId, 17);
    EXPECT_TRUE(server.finish());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(bodyOf(server.requests()[1]), "chalcode=");
}

TEST(BloopNetNoHost, EveryCallFailsWithoutASocketOrALookUp) {
    LoopbackServer server;
    server.start({});
    // The resolver would give the address of a listening server, so a client that did try to look
    // up or connect would be seen in the two counts at the end.
    const RefPtr<ScriptedResolver> resolver =
        RefPtr<ScriptedResolver>::adopt(new ScriptedResolver({"127.0.0.1"}));
    HttpConnection connection(String(), server.port());
    connection.setResolver(resolver);
    const BloopNet net(connection);
    HttpError error = HttpError::None;
    EXPECT_EQ(text(net.challengeAnswer(&error)), "");
    EXPECT_EQ(error, HttpError::NoHost);
    // Reset before each call, so that NoHost has to come from that call and not from the one
    // before.
    error = HttpError::None;
    EXPECT_FALSE(net.createAccount(&error).isValid());
    EXPECT_EQ(error, HttpError::NoHost);
    error = HttpError::None;
    EXPECT_FALSE(net.postScore(kVectorAccount, String("Rudy"), kVectorFigures, &error));
    EXPECT_EQ(error, HttpError::NoHost);
    server.stop();
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(resolver->calls(), 0);
}

TEST(BloopNetNoHost, TheDefaultBuildHasNoHost) {
    const BloopNet net;
    EXPECT_EQ(net.getConnection().getPort(), 80);
    // The host may be set by the build. With one set, the call below would go out to a real
    // server, so the test is skipped before it.
    if (!net.getConnection().getHost().empty()) {
        GTEST_SKIP() << "built with a score host; the test reaches no network";
    }
    HttpError error = HttpError::None;
    EXPECT_EQ(text(net.challengeAnswer(&error)), "");
    EXPECT_EQ(error, HttpError::NoHost);
}

} // namespace
