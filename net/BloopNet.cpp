/*
 * Speaks the score service's protocol on top of the HTTP client: a GET fetches a challenge of four
 * integers, the answer computed from them goes into a form POST, and the reply's status and body
 * decide the outcome. Creating an account and posting a score each fetch a challenge of their own
 * first. The connection settings are the only state held here.
 */
#include "net/BloopNet.h"

#include "net/HttpClient.h"
#include "net/ScoreHost.h"

namespace {

const char kChallengePath[] = "/bloop-classic/challenge.php";
const char kNewAccountPath[] = "/bloop-classic/newacct.php";
const char kNewGamePath[] = "/bloop-classic/newgame.php";
const char kRefusal[] = "ERROR";

} // namespace

BloopNet::BloopNet() : m_connection(String(kScoreHost), kServicePort) {}

BloopNet::BloopNet(const HttpConnection& connection) : m_connection(connection) {}

String BloopNet::challengeAnswer(HttpError* error) const {
    const RefPtr<HttpResponse> reply =
        httpGet(m_connection, String(kChallengePath), HttpFieldList(), HttpFieldList(), error);
    int32_t challenge[4];
    // The null test must come first, as a transport failure leaves no reply to ask for a status or
    // a body.
    if (reply == nullptr || !reply->isSuccess() ||
        !parseLeadingInts(reply->getBody(), 4, challenge)) {
        return String();
    }
    return challengeAnswerFor(challenge);
}

ScoreAccount BloopNet::createAccount(HttpError* error) const {
    const HttpFieldList form = {{String("chalcode"), challengeAnswer(error)}};
    const RefPtr<HttpResponse> reply = httpPostForm(m_connection, String(kNewAccountPath), form,
                                                    HttpFieldList(), HttpFieldList(), error);
    int32_t values[2];
    if (reply == nullptr || !reply->isSuccess() || !parseLeadingInts(reply->getBody(), 2, values)) {
        return ScoreAccount();
    }
    ScoreAccount account;
    account.userId = values[0];
    account.key = values[1];
    return account;
}

bool BloopNet::postScore(const ScoreAccount& account, const String& name,
                         const ScoreFigures& figures, HttpError* error) const {
    // The check value covers the key, name and figures but not the challenge, so the post below
    // must carry the same name and figures.
    const int32_t check = scoreCheckValue(account.key, name, figures);
    const String answer = challengeAnswer(error);
    if (answer.empty()) {
        return false;
    }
    const RefPtr<HttpResponse> reply = httpPostForm(
        m_connection, String(kNewGamePath), scorePostFields(answer, account, check, name, figures),
        HttpFieldList(), HttpFieldList(), error);
    return reply != nullptr && reply->isSuccess() && reply->getBody() != kRefusal;
}
